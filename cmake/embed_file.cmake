# Builds a data file into the program: generates a C++ source that defines
#   extern const std::string_view <SYMBOL>;  (namespace fp)
# holding the file's bytes unchanged. The source is regenerated whenever the file changes.
function(fp_embed_file out_var symbol input)
  get_filename_component(input_abs "${input}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input_abs} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/embed_file_generate.cmake"
    DEPENDS "${input_abs}" "${PROJECT_SOURCE_DIR}/cmake/embed_file_generate.cmake"
    COMMENT "Embedding ${input}"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

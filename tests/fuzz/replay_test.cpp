// Every input a fuzzer kept, and its seeds, fed once more to the fuzz target's own entry point,
// without libFuzzer: nothing the fuzzers ever reached may crash, hang or leak on a later change.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string g_currentInput;

// A failed check in a target traps or aborts; name the input before the process goes.
extern "C" void nameTheInput(int signal) {
  std::fprintf(stderr, "\nfuzz input that failed: %s\n", g_currentInput.c_str());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzReplay, EveryKeptInputAndSeed) {
  // Absolute paths: a target may change the working directory.
  std::vector<std::filesystem::path> inputs = filesIn(FP_FUZZ_CORPUS_DIR);
  ASSERT_FALSE(inputs.empty()) << FP_FUZZ_CORPUS_DIR;
  const std::vector<std::filesystem::path> seeds = filesIn(FP_FUZZ_SEEDS_DIR);
  ASSERT_FALSE(seeds.empty()) << FP_FUZZ_SEEDS_DIR;
  inputs.insert(inputs.end(), seeds.begin(), seeds.end());

  std::signal(SIGABRT, nameTheInput);
  std::signal(SIGILL, nameTheInput);
  for (const auto& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(in.bad()) << input;
    g_currentInput = input.string();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::signal(SIGABRT, SIG_DFL);
  std::signal(SIGILL, SIG_DFL);
}

}  // namespace

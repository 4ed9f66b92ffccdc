#pragma once

// Where the calendar keeps its content: everything lives below a base directory, which is the
// working directory the program was started in.
//
//   <base>/texte/tag<N>.txt   verse of door N
//   <base>/bilder/tag<N>.jpg  picture of door N
//   <base>/res/<N>.dat        shipped body of picture N (read only)

#include <string>
#include <string_view>

namespace fp {

// Base joined with a suffix written with forward slashes, nothing else changed.
std::string composePath(const std::string& base, std::string_view suffix);
// Every separator the platform recognises becomes the platform's own.
std::string normalisedPath(std::string path);

std::string verseFolderPath(const std::string& base);
std::string pictureFolderPath(const std::string& base);
std::string verseFilePath(const std::string& base, int door);
std::string pictureFilePath(const std::string& base, int door);
// Left as composed: the file layer accepts both separators when it opens a file.
std::string pictureBodyPath(const std::string& base, int day);

}  // namespace fp

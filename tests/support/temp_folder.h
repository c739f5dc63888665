/*
 * Ties a scratch folder to an object's lifetime: the constructor creates it and the destructor
 * deletes the whole tree. Write and Read are static and take a full path, such as File returns.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TTempFolder {
 public:
  TTempFolder() {
    std::random_device random;
    for (;;) {
      m_Path = std::filesystem::temp_directory_path() / ("tessarine_test_" + std::to_string(random()));
      // False means the folder already exists, so another name is drawn and no folder is shared;
      // other failures throw.
      if (std::filesystem::create_directory(m_Path)) break;
    }
  }
  ~TTempFolder() {
    // With an error code a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }
  std::string File(const std::string& name) const { return (m_Path / name).string(); }

  static void Write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  static std::string Read(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path m_Path;
};

// Writes the tables of docs/standard-configuration.md again from the files of reference/ and
// reference/standard/ (setup/reference/document.h), keeping the column of what each concept
// pays:
//   build/bin/standard-document docs/standard-configuration.md
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "setup/reference/document.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: standard-document docs/standard-configuration.md\n";
        return 2;
    }
    std::string text;
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "standard-document: no se pudo leer " << argv[1] << "\n";
            return 1;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string why;
    const std::string written = reference::document_from_files(text, why);
    if (written.empty()) {
        std::cerr << "standard-document: " << why << "\n";
        return 1;
    }
    if (written == text) {
        std::cout << argv[1] << ": ya dice lo que dicen los archivos\n";
        return 0;
    }
    std::ofstream(argv[1], std::ios::binary) << written;
    std::cout << argv[1] << ": tablas escritas de nuevo desde los archivos\n";
    return 0;
}

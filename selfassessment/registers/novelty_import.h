// The import of permanent novelties from a flat file of 67-character lines (NEP; 73 with an
// administrator's code of up to six characters at the end): each accepted line changes the
// employee's affiliation as its kind says and adds one novelty of the period, in one
// transaction per line.
#pragma once

#include <string>
#include <vector>

namespace BENO2 {

struct NoveltyImport {
    bool ran = false;                  // the file was read (the checks before it passed)
    long lines = 0;                    // lines read in the file
    long accepted = 0;                 // novelties added
    long failed = 0;                   // lines whose writes the database refused (undone)
    std::vector<std::string> refused;  // "línea N: reason", in the order of the passes
    std::string message;               // the check that stopped the import, or the end message
};

// Imports `path` (kept whole) into GLO.ANO/GLO.MES and the calendar row in CAT's buffer,
// for a user with the right "Beno2:ImpNVS".
NoveltyImport import_novelties(const std::string& path);

// The file dialog of both import windows ("Buscar Archivo", all files first, then text
// files): the path chosen replaces `path`, whole; false when the dialog was cancelled.
bool choose_import_file(std::string& path);

// "Importación de Novedades Permanentes", and what its last import did.
void IMPNVS();
const NoveltyImport& last_novelty_import();

}  // namespace BENO2

namespace BENO2 {

struct EmployeeImport {
    bool ran = false;
    long lines = 0;
    long created = 0;                  // employees added
    long existing = 0;                 // lines of employees already there (left unchanged)
    long affiliations = 0;             // affiliations added
    long failed = 0;                   // lines whose writes the database refused (undone)
    std::vector<std::string> refused;  // "línea N: message", in the file's order
    std::string message;
};

// Imports the employees of `path` (143-character lines), for a user with "Beno2:ImpEMP".
EmployeeImport import_employees(const std::string& path);
void IMPEMP();
const EmployeeImport& last_employee_import();

}  // namespace BENO2

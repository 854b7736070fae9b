// The user's session, as the host sets it.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One data-access entry of the signed-on user: a value of a structure (cost centre,
// department, payroll...) that the user may see, or must not see.
struct AccessEntry {
    rt::String<20> ESTRUCTURA;  // structure name, compared without regard to case
    rt::String<20> MODULO;      // module the entry applies to
    rt::String<20> DATO;        // the value
    std::uint8_t PROPIO = 0;    // 1: limits the user to his own employee record
    std::uint8_t EXCLUYE = 0;   // 1: the value is denied rather than granted
};
// What the caller of the data-access filter sets: the prefix of the table to filter.
struct SelfServiceGroup {
    rt::CString<21> TABLA;
};

// One employee selected for a payroll run: the code, clipped and upper-cased.
struct QempEntry {
    rt::String<20> EMPLEADO;
};

struct SessionContext {
    rt::CString<31> USUARIO;
    rt::CString<31> APLICACION;
    rt::String<25> PROCESO;        // key of the running process
    rt::CString<256> PROCESO_WEB;  // name of the host's process
    // The user's group for the security of controls, and the rights flags of the procedure
    // the window frame last checked (1: the user may add, change, delete, only view).
    rt::CString<31> GRUPO;
    rt::CString<2> OCULTAARBOL;  // "1": a menu hides itself after starting an option
    std::uint8_t A_ADI = 0;
    std::uint8_t A_MOD = 0;
    std::uint8_t A_BOR = 0;
    std::uint8_t A_VERONLY = 0;
    // The version of the installation, shown in the title of the security question.
    rt::CString<31> CNFOPCION;
    // The report being produced: its temporary output file and its destination ("Archivo":
    // the lines go to that file).
    rt::CString<256> TMPFILE;
    rt::String<9> DESTINO;
    // The rest of the report's output settings the destination dialog leaves: the generic
    // printer of a print to disk ("Disco") and the printer in use before it, the copies,
    // the logo, the user's font for every control, the orientation; and the company of the
    // sign-on, the sender of a report by mail.
    rt::CString<31> GENPRINT;
    rt::String<30> SAVPRINTER;
    std::int16_t NCOPIAS = 1;
    rt::CString<256> LOGO;
    std::uint8_t SLCFONT = 0;
    rt::String<20> TYPEFACE;
    std::int16_t FONTSIZE = 0;
    std::int32_t FONTCOLOR = 0;
    std::int32_t FONTSTYLE = 0;
    std::uint8_t LANDSCAPE = 0;
    rt::CString<101> COMPANIA;
    // The employee being declared in the integrated return: born abroad, or a national
    // living abroad ("X" or blank).
    rt::CString<2> EXTRANJERO;
    rt::CString<2> COL_EXT;
    // Data access of the signed-on user, loaded at sign-on: the entries, the module whose
    // entries apply (blank: "Nomina"), the table the caller is about to list, and the
    // user's identity document.
    rt::Queue<AccessEntry> QWEPSGA;
    rt::CString<21> SGAMODULO;
    SelfServiceGroup SELFSV;
    rt::CString<31> IDFUSR;
    // The web request being served: its id, its date (0: none) and the monthly salary it
    // names; the movement rows carry them.
    std::int32_t ID_WEB = 0;
    rt::Date FECHA{};
    double SALMES = 0;
    // The branches a web request of the integrated return names, as SQL literals separated
    // by commas.
    rt::CString<10040> FILTRADO;
    // The employees a payroll run computes, in the order selected.
    rt::Queue<QempEntry> QEMP;
};

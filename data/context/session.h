// The user's session, as the host sets it.
#pragma once

#include "runtime/text.h"

struct SessionContext {
    rt::CString<31> USUARIO;
    rt::CString<31> APLICACION;
    rt::String<25> PROCESO;        // key of the running process
    rt::CString<256> PROCESO_WEB;  // name of the host's process
    // The report being produced: its temporary output file and its destination ("Archivo":
    // the lines go to that file).
    rt::CString<256> TMPFILE;
    rt::String<9> DESTINO;
    // The employee being declared in the integrated return: born abroad, or a national
    // living abroad ("X" or blank).
    rt::CString<2> EXTRANJERO;
    rt::CString<2> COL_EXT;
};

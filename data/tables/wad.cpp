/*
 * Maps the shared storage of the generic tables to the thread's WAD buffer and gives access to its
 * key and value columns by number. A caller that knows a column only by position asks key_column
 * or value_column for it. The pointer it gets leads into the buffer itself, so writing through it
 * changes the current record.
 */
#include "data/tables/wad.h"

#include "data/schema.h"

WadTable::WadTable() : rt::Table("WAD") {
    bind("TABLA", TABLA);
    bind("LLAVE1", LLAVE1);
    bind("LLAVE2", LLAVE2);
    bind("LLAVE3", LLAVE3);
    bind("VALOR1", VALOR1);
    bind("VALOR2", VALOR2);
    bind("VALOR3", VALOR3);
    bind("VALOR4", VALOR4);
    bind("VALOR5", VALOR5);
    bind("VALOR6", VALOR6);
    bind("VALOR7", VALOR7);
    bind("VALOR8", VALOR8);
    bind("VALOR9", VALOR9);
    bind("VALOR10", VALOR10);
    bind("VALOR11", VALOR11);
    bind("VALOR12", VALOR12);
    bind("VALOR13", VALOR13);
    bind("VALOR14", VALOR14);
    bind("VALOR15", VALOR15);
    bind("VALOR16", VALOR16);
    bind("VALOR17", VALOR17);
    bind("VALOR18", VALOR18);
    bind("VALOR19", VALOR19);
    bind("VALOR20", VALOR20);
    bind("VALOR21", VALOR21);
    bind("VALOR22", VALOR22);
    bind("VALOR23", VALOR23);
    bind("VALOR24", VALOR24);
    bind("VALOR25", VALOR25);
    bind("VALOR26", VALOR26);
    bind("VALOR27", VALOR27);
    bind("VALOR28", VALOR28);
    bind("VALOR29", VALOR29);
    bind("VALOR30", VALOR30);
    // TABLA leads the key, so two generic tables may use the same three key values without
    // clashing.
    WADLLAVE = add_key("WADLLAVE", {"TABLA", "LLAVE1", "LLAVE2", "LLAVE3"}, true);
    keep_reads_during_run();  // no run changes it: the office's generic tables
}

// Numbers start at 1: 1 gives LLAVE1 and 3 gives LLAVE3, while 0 and 4 fall to the default and
// give null, which the caller must test for.
rt::CString<41>* WadTable::key_column(long n) {
    switch (n) {
        case 1:
            return &LLAVE1;
        case 2:
            return &LLAVE2;
        case 3:
            return &LLAVE3;
        default:
            return nullptr;
    }
}

// Has a case for each number because the columns are separate members, and stepping a pointer from
// VALOR1 to the next is undefined in C++. So 30 gives VALOR30 and 31 gives null; one more column
// needs a field, a bind and a case here.
rt::CString<41>* WadTable::value_column(long n) {
    switch (n) {
        case 1:
            return &VALOR1;
        case 2:
            return &VALOR2;
        case 3:
            return &VALOR3;
        case 4:
            return &VALOR4;
        case 5:
            return &VALOR5;
        case 6:
            return &VALOR6;
        case 7:
            return &VALOR7;
        case 8:
            return &VALOR8;
        case 9:
            return &VALOR9;
        case 10:
            return &VALOR10;
        case 11:
            return &VALOR11;
        case 12:
            return &VALOR12;
        case 13:
            return &VALOR13;
        case 14:
            return &VALOR14;
        case 15:
            return &VALOR15;
        case 16:
            return &VALOR16;
        case 17:
            return &VALOR17;
        case 18:
            return &VALOR18;
        case 19:
            return &VALOR19;
        case 20:
            return &VALOR20;
        case 21:
            return &VALOR21;
        case 22:
            return &VALOR22;
        case 23:
            return &VALOR23;
        case 24:
            return &VALOR24;
        case 25:
            return &VALOR25;
        case 26:
            return &VALOR26;
        case 27:
            return &VALOR27;
        case 28:
            return &VALOR28;
        case 29:
            return &VALOR29;
        case 30:
            return &VALOR30;
        default:
            return nullptr;
    }
}

thread_local WadTable WAD;
namespace {
const bool registered_wad = data::register_table([]() -> rt::Table& { return WAD; });
}

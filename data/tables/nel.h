// NEL: the electronic payroll support documents, one row per document: the month's
// document of each employee (SECUENCIA 0) and its adjustment notes (1, 2, ...), with its
// number, CUNE, QR text, totals, the XML as made (and as signed), its state and the
// service's messages; a rejected one made again keeps its number and its rejections' messages.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NelTable : public rt::Table {
  public:
    std::int32_t CNS = 0;  // row number, given by the database on insert
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<21> EMPLEADO;
    std::int32_t SECUENCIA = 0;  // 0 the month's document; its adjustment notes after it
    rt::CString<4> TIPO_XML;     // "102" the document, "103" an adjustment note
    rt::CString<2> TIPO_NOTA;    // of a note: "1" replaces, "2" deletes
    rt::CString<11> PREFIJO;
    std::int32_t CONSECUTIVO = 0;
    rt::CString<31> NUMERO;  // prefix and consecutive
    rt::CString<97> CUNE;
    std::int32_t CNS_PREDECESOR = 0;  // of a note: the document it adjusts (NEL.CNS)
    rt::CString<31> NUMERO_PRED;
    rt::CString<97> CUNE_PRED;
    rt::CString<11> FECHA_GEN;  // yyyy-mm-dd
    rt::CString<15> HORA_GEN;   // hh:mm:ss-05:00
    rt::CString<2> AMBIENTE;    // "1" production, "2" test set
    double DEVENGADO = 0;
    double DEDUCIDO = 0;
    double TOTAL = 0;
    rt::CString<2> ESTADO;        // "H" made, "E" sent, "A" accepted, "R" rejected
    rt::CString<4001> MENSAJES;   // the service's answer, as it came
    rt::CString<4001> HISTORIAL;  // the earlier rejections' messages of a document made again
    rt::CString<81> TRACK_ID;     // the service's key of the sending
    rt::CString<1001> QR;
    rt::CString<1000001> XML;
    rt::CString<31> USUARIO;
    rt::DateTime F_ESTADO;               // when the state last changed
    const rt::Key* NELLLAVE0 = nullptr;  // CNS
    const rt::Key* NELLLAVE1 = nullptr;  // ANO, MES, EMPLEADO, SECUENCIA (unique)
    const rt::Key* NELLLAVE2 = nullptr;  // PREFIJO, CONSECUTIVO (unique)
    NelTable();
};
extern thread_local NelTable NEL;

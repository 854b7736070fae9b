// The format library of the magnetic media that the standard configuration gives every
// administrator (PLBASE) and the demo's three carry (PLDEMO), one source built under both
// names, each the name of its entry; called by name for one administrator and branch pair: it
// writes, in the trace file's folder, one fixed-width line per self-assessment record of the pair
// and period (within the classification chosen) and a last line with the count and the sums, then
// tells the trace file the name and count. The layout is the system's own, not an administrator's:
//   document type 2, document 20, name 40, service 2, days 2, base 12, contribution 12,
//   solidarity fund 12 (amounts in whole pesos, zero-filled); last line "T", the count 8,
//   the sum of bases 15 and of contributions 15.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/sql_literals.h"
#include "data/context/classification.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ess.h"
#include "data/tables/esu.h"
#include "data/tables/suc.h"
#include "runtime/errors.h"
#include "runtime/replacement_file.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/trace.h"
#include "runtime/window.h"

#ifndef NOMINA_FORMAT_ENTRY
#define NOMINA_FORMAT_ENTRY PLDEMO
#endif
#define NOMINA_FORMAT_TEXT(x) NOMINA_FORMAT_QUOTED(x)
#define NOMINA_FORMAT_QUOTED(x) #x

namespace {

// How its trace lines begin.
const std::string kTraced = " " NOMINA_FORMAT_TEXT(NOMINA_FORMAT_ENTRY) ": ";

std::string pesos(double v, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(std::llround(v)));
    return text;
}

std::string file_name() {
    const std::string year = GLO.ANO.clip();
    std::string name = ESS.NOMB_ARCH.clip() +
                       (year.size() > 2 ? year.substr(year.size() - 2) : year) + GLO.MES.clip() +
                       "." + std::string(rt::first_chars(SUC.SUCURSAL.clip(), 3));
    if (name.size() > 25) name.resize(25);
    return name;
}

}  // namespace

extern "C" void NOMINA_FORMAT_ENTRY() {
    const std::string name = file_name();
    // The name comes from stored data: it may name a file of the trace's folder only.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        rt::append_trace_line(kTraced + "nombre de archivo no valido " + name);
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(rt::trace_path()).parent_path();
    // In a window of the desk, its own folder instead: the file goes to the person.
    const std::string path = rt::person_file((folder / name).string());
    std::string sql = "SELECT * FROM AMA WHERE AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) +
                      " AND AMA.MES = " + FNSQLFMT(GLO.MES.str()) +
                      " AND AMA.EMP_SS = " + FNSQLFMT(ESU.EMP_SS.str()) +
                      " AND AMA.SUCURSAL = " + FNSQLFMT(ESU.SUCURSAL.str());
    if (!GLO.FILTRADO.blank()) sql += " AND (" + GLO.FILTRADO.clip() + ")";
    sql += " ORDER BY " + (GLO.ORDEN.blank() ? std::string("AMA.SERVICIO,AMA.DOCTO_IDENT")
                                             : GLO.ORDEN.clip() + ",AMA.SERVICIO");
    rt::OpenedHere ama(AMA);
    if (!AMA.send_sql(sql)) {
        rt::append_trace_line(kTraced + rt::error_text() + " AMA " + rt::driver_message());
        return;
    }
    // Written to a temporary of its own, put over the file only when whole.
    rt::ReplacementFile whole;
    rt::TextFile out(102, rt::Clip::On);
    if (!whole.open(path)) {
        rt::append_trace_line(kTraced + "no se pudo escribir " + path + " " + whole.error());
        return;
    }
    out.set_name(whole.temporary());
    if (!out.create() || !out.open()) {
        rt::append_trace_line(kTraced + "no se pudo escribir " + path + " " + rt::error_text());
        return;
    }
    long count = 0;
    double bases = 0, contributions = 0;
    bool ok = true;
    while (ok && AMA.next()) {
        std::string person = AMA.APELL_NOMB.clip();
        if (person.empty()) person = rt::clip(AMA.APELLIDO.clip() + " " + AMA.NOMBRE.clip());
        ok = out.append(rt::fit_fixed(AMA.TIPO_ID.clip(), 2) +
                        rt::fit_fixed(AMA.DOCTO_IDENT.clip(), 20) + rt::fit_fixed(person, 40) +
                        rt::fit_fixed(AMA.SERVICIO.clip(), 2) + pesos(AMA.DIAS_COT, 2) +
                        pesos(AMA.IBC, 12) + pesos(AMA.COTIZ_OBL, 12) + pesos(AMA.FONDO_SOLI, 12));
        ++count;
        bases += AMA.IBC;
        contributions += AMA.COTIZ_OBL;
    }
    if (ok && rt::error_code() != rt::kNoRecordAvailable) {
        rt::append_trace_line(kTraced + rt::error_text() + " AMA " + rt::driver_message());
        ok = false;
    }
    if (ok)
        ok = out.append("T" + pesos(static_cast<double>(count), 8) + pesos(bases, 15) +
                        pesos(contributions, 15));
    out.close();
    if (!ok) {
        rt::append_trace_line(kTraced + "archivo " + name + " incompleto " + rt::error_text());
        return;
    }
    if (!whole.commit()) {
        rt::append_trace_line(kTraced + "archivo " + name + " incompleto " + whole.error());
        return;
    }
    rt::append_trace_line(" Archivo " + name + " generado con " + std::to_string(count) +
                          " registros");
}

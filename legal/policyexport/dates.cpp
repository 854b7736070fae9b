// Date keywords: the closing date or the last day of the exported month in place of the
// line's date, the layouts the output field's name asks for, and the Julian date.
#include "runtime/dates.h"

#include <string>

#include "common/periods.h"
#include "common/trace.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "legal/tosk.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::has;
using policy::one_of;
using policy::pic;
using policy::real_text;

// Replaces the numeric day, month and year in DIA, MES and ANO, which Fecha and FechaJuliana later
// turn into text, so it has to run before them to have any effect. A field whose description has
// neither mark keeps the date already there.
void ExportRun::FECHACIERRE() {
    if (has(*this, "FECHACIERRE")) {
        const rt::Date closing = TOSK::MOD.F_CIERRECT;
        // The return leaves the whole routine, so with no closing date the month-end mark below is
        // not looked at either.
        if (closing.day_number() <= 0) return;  // no closing date: the line's own date
        ANO = static_cast<double>(rt::year_of(closing));
        DIA = static_cast<double>(rt::day_of(closing));
        MES = static_cast<double>(rt::month_of(closing));
    }
    // Tested after the closing date, so when a description carries both marks the month end
    // overwrites it.
    if (has(*this, "%F_ULT_MES%")) {
        ANO = rt::to_number(TOSK::MOD.ANO_A.clip());
        MES = rt::to_number(TOSK::MOD.MES_M.clip());
        // The day passed here only has to exist in every month; the month and year decide the last
        // day.
        const rt::Date first_day = rt::make_date(static_cast<long>(MES), 1, static_cast<long>(ANO));
        DIA = static_cast<double>(O_LASTDAY(first_day));
        // Months of 31 days end on day 30 here, while February keeps its 28 or 29.
        if (DIA > 30) DIA = 30;
        if (VISUALIZAR != 0) {
            trace_line(" Por Relacion F_ULT_MES glo:ano_A " + TOSK::MOD.ANO_A.clip() +
                       " glo:Mes_m " + TOSK::MOD.MES_M.clip() + " DIA$ " + real_text(DIA) +
                       " MES$ " + real_text(MES) + " ANO$ " + real_text(ANO));
        }
    }
}

// Writes the date into PALABRA in the layout chosen by the field's name. A name that matches no
// branch leaves PALABRA as it was.
void ExportRun::Fecha() {
    const std::string dd = pic(*this, DIA, "N02");
    const std::string mm = pic(*this, MES, "N02");
    const std::string yyyy = pic(*this, ANO, "N04");
    // The last two digits of the four-digit year: 2024 gives 24.
    const std::string yy = rt::sub(yyyy, 3, 2);
    const std::string& name = NOM_UP;
    if (one_of(name, {"FECHA", "FECHA2", "FECHA3", "FECHA1"})) {
        PALABRA = dd + mm + yyyy;
    } else if (name == "FECHAANO2") {
        PALABRA = dd + mm + yy;
    } else if (name == "FECHA.") {
        PALABRA = dd + "." + mm + "." + yyyy;
    } else if (name == "FECHAM-") {
        // Month first: 5 March 2024 becomes 03-05-2024.
        PALABRA = mm + "-" + dd + "-" + yyyy;
    } else if (name == "FECHAM/") {
        PALABRA = mm + "/" + dd + "/" + yyyy;
    } else if (name == "FECHAJULIANA") {
        FechaJuliana();
    } else if (name == "FECHABASE") {
        const std::string type = RGTR->TIPOTERCERO.clip();
        // The date appears only for these five third-party types; a line of any other type gets a
        // blank word.
        PALABRA = one_of(type, {"21", "05", "31", "11", "01"}) ? dd + mm + yyyy : "";
        if (VISUALIZAR != 0) {
            trace_line("Palabra Despues de FechaBase " + PALABRA + " plx:nom_campo " +
                       PLX.NOM_CAMPO.str());
        }
    } else if (one_of(name, {"FECHAA/", "FECHAA/1", "FECHAA/2"})) {
        PALABRA = yyyy + "/" + mm + "/" + dd;
    } else if (one_of(name, {"FECHAA", "FECHAAA"})) {
        PALABRA = yyyy + mm + dd;
    } else if (one_of(name, {"DDMMAAAA/", "DDMMAAAA/2", "DDMMAAAA/3"})) {
        if (VISUALIZAR != 0) {
            trace_line("antes del format  ANO$ " + real_text(ANO) + " MES$ " + real_text(MES) +
                       " DIA$ " + real_text(DIA) + " PALABRA " + PALABRA);
        }
        PALABRA = dd + "/" + mm + "/" + yyyy;
        if (VISUALIZAR != 0)
            trace_line("despues del format  ANO$ " + real_text(ANO) + " " + PALABRA);
    } else if (one_of(name, {"FECHAA-", "FECHAA-1", "FECHAA-2"})) {
        PALABRA = yyyy + "-" + mm + "-" + dd;
    }
    // The mark in the field's description asks for the Julian date whatever the name is, so it
    // comes last and replaces the layout chosen above.
    if (has(*this, "FechaJuliana")) FechaJuliana();
    if (VISUALIZAR != 0) {
        trace_line("Palabra Despues de Fecha " + PALABRA + " plx:nom_campo " + PLX.NOM_CAMPO.str() +
                   " plx:Descripcion " + PLX.DESCRIPCION.str());
        trace_line("");
    }
}

void ExportRun::FechaJuliana() {
    const long year = static_cast<long>(ANO);
    const rt::Date start = rt::make_date(1, 1, year);
    const rt::Date date = rt::make_date(static_cast<long>(MES), static_cast<long>(DIA), year);
    // The added one makes 1 January day 1 rather than day 0.
    const long day = date.day_number() - start.day_number() + 1;
    // Three digits of years since 1900, then three for the day of the year: 5 March 2024 is 124
    // and 31 + 29 + 5 = 65, giving 124065.
    PALABRA = pic(*this, static_cast<double>(year - 1900), "N03") +
              pic(*this, static_cast<double>(day), "N03");
    if (VISUALIZAR != 0) {
        trace_line("FECHA JULIANA Palabra " + PALABRA + " Para Fini$ " + trace_date(start) +
                   " Ffin$ " + trace_date(date) + " ANO$ " + real_text(ANO) + " MES$ " +
                   real_text(MES) + " DIA$ " + real_text(DIA));
    }
}

}  // namespace DEMLA

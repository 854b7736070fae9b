// The engine's number and identity formats: the numeric word of a field, the value formats
// by side and net, and the NIT and third-party forms chosen by the output field's name.
#include <cmath>
#include <string>

#include "common/trace.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace DEMLA {

namespace policy {

// Only the exact three-character pictures "N02" and "N04" take the short path. "N020" has four
// characters and goes to format_number like the rest.
std::string pic(const ExportRun& r, double v, std::string_view picture) {
    // A whole number that fits "N02" or "N04" (the dates' parts) is its digits, zero-filled.
    if (picture.size() == 3 && picture[0] == 'N' && picture[1] == '0' &&
        (picture[2] == '2' || picture[2] == '4')) {
        const int digits = picture[2] - '0';
        const double top = digits == 2 ? 100 : 10000;
        // The range is tested before the cast, so the conversion to int cannot overflow. A
        // fraction such as 7.5, a negative or a number too large fails here and takes the general
        // path.
        if (v >= 0 && v < top && v == static_cast<double>(static_cast<int>(v))) {
            std::string out(static_cast<std::size_t>(digits), '0');
            // Digits are written from the right and the loop stops when none are left, so the
            // zeros already there remain: 7 in "N02" gives "07".
            for (int i = digits - 1, n = static_cast<int>(v); i >= 0 && n > 0; --i, n /= 10)
                out[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
            return out;
        }
    }
    std::string out = rt::format_number(v, picture, rt::PictureForm::Policy);
    // A result made only of "#" means the number did not fit. It is traced whatever VISUALIZAR
    // says, and the "#" text is still returned to the caller.
    if (!out.empty() && out.find_first_not_of('#') == std::string::npos) {
        trace_always(" Numero mas ancho que su formato: politica " + rt::clip(r.politica) +
                     " campo " + rt::clip(PLX.NOM_CAMPO.str()) + " valor " + rt::num_text(v) +
                     " formato " + std::string(picture));
    }
    return out;
}

}  // namespace policy

using policy::first;
using policy::has;
using policy::pic;
using policy::real_text;

namespace {

// The text of x, its first `width` characters, read back as a number in "N015".
std::string f015(const ExportRun& r, double x) {
    // The cut is made on the text, where the sign and the point take up room: -1234.56 with
    // LONGITUD 5 becomes "-1234" and is read back as -1234.
    return pic(r, rt::to_number(first(real_text(x), PLX.LONGITUD)), "N015");
}

std::string left_aligned(const std::string& s) {
    return rt::trim(s);
}

// The third party whose NIT is `nit` (the buffer cleared when there is none).
void third_party_by_nit(ExportRun& r, std::string_view nit) {
    PRO.clear();
    PRO.NIT = rt::clip(nit);
    // The id carries both the key's name and the NIT, because kept_read gives back the earlier
    // buffer for a repeated id. The clear on a miss leaves PRO.DV empty, which with_dv relies on.
    if (!policy::kept_read(r, PRO, *PRO.PROLLAVE_NIT, "PROLLAVE_NIT " + PRO.NIT.str())) PRO.clear();
}

}  // namespace

void ExportRun::EvaluarNum() {
    if (VISUALIZAR != 0) {
        trace_line(" inicia EvaluarNum Plx:Tipo " + PLX.TIPO.str() + " Palabra " +
                   rt::clip(PALABRA));
    }
    // A field that is not numeric leaves with its word untouched, so callers may run this without
    // testing TIPO themselves.
    if (PLX.TIPO.clip() != "N") return;
    // ajustar_zeros only ever raises this flag, so it has to be lowered before each call.
    fixed_width = false;
    ajustar_zeros();
    if (!fixed_width) {
        // The forms that did not set fixed_width get their decimals as text: "123" with two
        // decimals becomes "12300". This happens after the word was fitted to LONGITUD, so it can
        // grow past that length. Other decimal counts add nothing.
        if (PLX.DECIMALES == 1) PALABRA = rt::clip(PALABRA) + "0";
        if (PLX.DECIMALES == 2) PALABRA = rt::clip(PALABRA) + "00";
    }
    if (VISUALIZAR != 0) {
        trace_line(" Fin EvaluarNum Palabra Despues de Decimal " + rt::clip(PALABRA));
    }
}

// Reads the word as a number, picks a picture from the first keyword found in the description,
// then packs the result into LONGITUD characters. The order of the tests decides when several
// match: "CONSIGNO+DEC" also holds "SIGNO+DEC", but takes the CONSIGNO form.
void ExportRun::ajustar_zeros() {
    const double v = rt::to_number(rt::clip(PALABRA));
    long j = PLX.LONGITUD;
    // Every choice below writes NumStr: this first text counts only for the trace line of
    // a number wider than its picture, which takes 10^18 or more.
    if (!(std::fabs(v) < 1e18)) NumStr = pic(*this, v, "N020");
    if (VISUALIZAR != 0) {
        trace_line(" INICIA ajustar_zeros plx:Descripcion " + rt::clip(PLX.DESCRIPCION.str()) +
                   " Palabra " + rt::clip(PALABRA));
    }
    if (has(*this, "SINCEROSIZQ")) {
        NumStr = rt::trim(pic(*this, v, "N_20"));
    } else if (has(*this, "SINZEROS")) {
        NumStr = pic(*this, v, "N_20");
    } else if (has(*this, "%CEROSESP%")) {
        // A blank word stays blank here, where the number read from it would otherwise be printed
        // as zeros.
        NumStr = rt::clip(PALABRA).empty() ? "" : pic(*this, v, "N020");
    } else if (has(*this, "CONSIGNO")) {
        NumStrD = rt::to_number(pic(*this, v, "N_20"));
        // The value is forced to zero or below: 5 becomes -5.
        if (NumStrD > 0) NumStrD = -NumStrD;
        NumStr = real_text(NumStrD);
    } else if (has(*this, "SIGNO+DEC")) {
        NumStr = pic(*this, v, "N-_20.2");
        fixed_width = true;
    } else if (has(*this, "SIGNO+4DEC")) {
        NumStr = pic(*this, v, "N-_22.4");
        fixed_width = true;
    } else if (has(*this, "%SIGNO+LEFT%") || has(*this, "%SIGNO+LEFT2%")) {
        NumStr = rt::trim(pic(*this, v, "N-_20.0"));
        fixed_width = true;
    } else if (has(*this, "%RESPCERO%")) {
        NumStr = pic(*this, v, "N_20.2");
    } else {
        // The default picture is built from the field's own definition: length 12 with 2 decimals
        // gives "@N012.2". It already includes the decimals, hence fixed_width.
        std::string picture = "@N0" + std::to_string(PLX.LONGITUD);
        if (PLX.DECIMALES > 0) picture += "." + std::to_string(PLX.DECIMALES);
        NumStr = PLX.LONGITUD > 0 ? pic(*this, v, picture) : "";
        fixed_width = true;
    }
    // The loop below starts at the 25th character whatever the picture produced, so the text must
    // have exactly that length before it is indexed.
    NumStr = rt::fit_fixed(NumStr, 25);
    // Right to left into the field's width: blanks dropped, and the point with "NOPTO".
    const bool no_point = has(*this, "NOPTO");
    // The clamp to 0..500 keeps a negative or very large LONGITUD from reaching the string's size.
    const long room = j < 0 ? 0 : (j > 500 ? 500 : j);
    std::string word(static_cast<std::size_t>(room), ' ');
    // When the text is longer than the field, the leftmost characters are lost. With LONGITUD 6,
    // "1234.56" becomes "234.56", or "123456" with "NOPTO", since the dropped point frees a place.
    for (long L = 25; L >= 1 && j >= 1; --L) {
        const char c = NumStr[static_cast<std::size_t>(L - 1)];
        if (c == ' ') continue;
        if (c == '.' && no_point) continue;
        // For a LONGITUD above 500 the positions past the buffer are counted but not written.
        if (j <= room) word[static_cast<std::size_t>(j - 1)] = c;
        --j;
    }
    PALABRA = word;
    if (VISUALIZAR != 0) {
        trace_line("      Palabra Despues de Numerico " + rt::clip(PALABRA) + " LOC:CLIPVALOR " +
                   S("Tosk:ClipValor"));
    }
    if (rt::upper(rt::clip(S("Tosk:ClipValor"))) == "S") PALABRA = rt::trim(PALABRA);
}

void ExportRun::EvaluaTipo() {
    const std::string side = RGTR->TIPO.clip();
    if (VISUALIZAR != 0) {
        trace_line(" EvaluaTipo plx:Descripcion " + rt::clip(PLX.DESCRIPCION.str()) + " rgt:TIPO " +
                   side + " Tdb$ " + real_text(tdb) + " Tcr$ " + real_text(tcr));
    }
    // The line's amount is kept only when its side is the wanted one. For the other side a blank
    // word still goes through EvaluarNum, which decides how an empty amount prints.
    auto by_side = [&](const char* keyword, const char* wanted, double total) {
        if (!has(*this, keyword)) return;
        PALABRA.clear();
        if (side == wanted) {
            // This word is only the starting point: the decimal forms format the full total again,
            // because "N015" carries no decimals.
            PALABRA = f015(*this, total);
            if (has(*this, "SIGNO+DEC")) {
                PALABRA = pic(*this, total, "N-_22.2");
            } else if (has(*this, "SIGNO+4DEC")) {
                PALABRA = pic(*this, total, "N-_22.4");
            }
        }
        EvaluarNum();
    };
    by_side("Tipo_db", "DB", tdb);
    by_side("Tipo_cr", "CR", tcr);
    TOTAL_CONTROL = tdb + tcr;
    // The first matching form replaces the word already set; with no match that word stays.
    auto signed_forms = [&] {
        if (has(*this, "SIGNO+DEC")) {
            PALABRA = pic(*this, neto, "N-_22.2");
        } else if (has(*this, "SIGNO+4DEC")) {
            PALABRA = pic(*this, neto, "N-_22.4");
        } else if (has(*this, "%SIGNO+LEFT%")) {
            // The amount is written in hundredths, so 1234.56 prints as 123456 without a point.
            netoJD = neto * 100;
            PALABRA = left_aligned(pic(*this, netoJD, "N-_20.0"));
        } else if (has(*this, "%SIGNO+LEFT2%")) {
            PALABRA = left_aligned(pic(*this, neto, "N-_20.0"));
        }
    };
    // The search is for part of the description, so "netodb" and "netocr" also match here. That is
    // harmless to the word because net_side runs later and starts it again.
    if (has(*this, "neto")) {
        neto = tdb - tcr;
        PALABRA = f015(*this, neto);
        signed_forms();
        EvaluarNum();
    }
    auto net_side = [&](const char* keyword, const char* wanted) {
        if (!has(*this, keyword)) return;
        neto = tdb - tcr;
        PALABRA.clear();
        if (side == wanted) {
            PALABRA = f015(*this, neto);
            if (has(*this, "SIGNO+DEC")) {
                PALABRA = pic(*this, neto, "N-_22.2");
            } else {
                // These tests are not exclusive: with several present the last one sets the word.
                // The ABS pictures leave out the "-" that the SIGNO ones carry.
                if (has(*this, "SIGNO+4DEC")) PALABRA = pic(*this, neto, "N-_22.4");
                if (has(*this, "ABS+DEC")) PALABRA = pic(*this, neto, "N_22.4");
                if (has(*this, "ABS+2DEC")) PALABRA = left_aligned(pic(*this, neto, "N_22.2"));
            }
        }
        // This sits outside the side test, so a line of the other side, whose word is blank, also
        // prints "0.00".
        if (has(*this, "ABS+2DEC")) {
            const std::string w = rt::clip(PALABRA);
            if (w.empty() || w == "0") PALABRA = "0.00";
        }
        EvaluarNum();
    };
    net_side("netodb", "DB");
    net_side("netocr", "CR");
    TOTAL_CONTROL = tdb + tcr;
    if (has(*this, "%netSAP%")) {
        neto = tdb - tcr;
        // For type "31" the net becomes credit minus debit: a credit of 100 gives 100 and not
        // -100.
        if (rt::upper(RGTR->TIPOTERCERO.clip()) == "31") neto = -neto;
        PALABRA = f015(*this, neto);
        signed_forms();
        EvaluarNum();
    }
    if (has(*this, "%SIGNO%")) {
        neto = tdb - tcr;
        // Zero and positive nets give an empty word. In a field whose TIPO is not "N", EvaluarNum
        // leaves the sign as it is.
        PALABRA = neto < 0 ? "-" : "";
        EvaluarNum();
    }
    if (VISUALIZAR != 0) {
        trace_line(" --Fin EvaluaTipo DESCRIPCION " + rt::clip(PLX.DESCRIPCION.str()) +
                   " PALABRA " + rt::clip(PALABRA));
    }
}

namespace {

// The identity forms shared by the NIT and the third party's code (by `prefix`, "NIT" or
// "IDTER"); `nit_forms` adds the forms only the NIT has. Any other name leaves the word.
void identity_forms(ExportRun& r, const std::string& s, const std::string& prefix, bool nit_forms) {
    const std::string name = r.NOM_UP;
    const std::string v = rt::clip(s);
    const long n = static_cast<long>(rt::char_count(v));
    // A blank identity stays blank and is not turned into a zero.
    const auto number = [&] {
        return rt::trim(v).empty() ? std::string() : rt::trim(pic(r, rt::to_number(v), "N_12"));
    };
    const long width = PLX.LONGITUD;
    // Appends the stored digit: "900123456" with digit 7 gives "900123456-7" when the dash is
    // asked for. With employee_test, a document that belongs to an employee is printed alone, as
    // is one whose third party has no digit.
    auto with_dv = [&](const char* dash, bool employee_test) {
        if (employee_test && policy::employee_by_document(r, v)) {
            r.PALABRA = v;
            return;
        }
        third_party_by_nit(r, v);
        r.PALABRA = v;
        if (!PRO.DV.clip().empty()) r.PALABRA += dash + PRO.DV.clip();
    };
    if (name == prefix + "DER") {
        // The cut to LONGITUD comes before the alignment, so a long number keeps its left digits:
        // "1234567890" in 8 gives "12345678".
        r.PALABRA = rt::right(first(rt::fit_fixed(number(), 12), width));
    } else if (name == prefix + "IZQ") {
        r.PALABRA = first(number(), width);
    } else if (name == prefix + "%9%") {
        // Ten or more characters lose the first and keep the next nine: "1234567890" gives
        // "234567890".
        r.PALABRA = n < 10 ? v : rt::sub(v, 2, 9);
    } else if (name == prefix + "%0%") {
        r.PALABRA = v.empty() ? "" : pic(r, rt::to_number(v), "N08");
    } else if (name == prefix + "-DV") {
        with_dv("-", true);
    } else if (!nit_forms) {
        // Forms shared by both prefixes must stay above this line; those below are reached only
        // for the NIT.
        return;
    } else if (name == "NITPUNTO") {
        static const char* patterns[] = {
            "P<###.###P",       "P<#.###.###P",      "P<##.###.###P",     "P<###.###.###P",
            "P<#.###.###.###P", "P<##.###.###.###P", "P<###.###.###.###P"};
        // Seven patterns serve lengths 6 to 12, so the test also guards the index: nine digits use
        // patterns[3], and 900123456 prints as "900.123.456". Other lengths keep the word.
        if (n >= 6 && n <= 12) {
            r.PALABRA = rt::trim(pic(r, rt::to_number(v), patterns[n - 6]));
        }
    } else if (name == "NITEMP%0%") {
        std::string t = v;
        // The employee's code takes the place of the document when one is found; otherwise the NIT
        // itself is formatted.
        if (!t.empty() && policy::employee_by_document(r, t)) t = EMP.EMPLEADO.clip();
        r.PALABRA = t.empty() ? "" : pic(r, rt::to_number(t), "N08");
    } else if (name == "NIT+DV" || name == "NIT+DV2") {
        with_dv("", true);
    } else if (name == "NIT-DV2") {
        // The employee test is skipped, so an employee's document is looked up in PRO too.
        with_dv("-", false);
    }
}

}  // namespace

void ExportRun::EvaluarNit() {
    const std::string s = RGTR->NIT.str();
    if (VISUALIZAR != 0) {
        trace_line(" EvaluarNit NIT " + s + " PALABRA " + rt::clip(PALABRA) + " " + PLX.TIPO.str() +
                   " " + PLX.NOM_CAMPO.str());
    }
    // A numeric field formats the word it already has, not the NIT, and none of the named forms
    // apply.
    if (PLX.TIPO.clip() == "N") {
        EvaluarNum();
        return;
    }
    // A NIT that already has a hyphen keeps its word, so no second digit is appended and the
    // hyphen is not read as part of a number.
    if (rt::clip(s).find('-') == std::string::npos) identity_forms(*this, s, "NIT", true);
    if (VISUALIZAR != 0) {
        trace_line(" FIN EvaluarNit NIT " + s + " PALABRA " + rt::clip(PALABRA) + " " +
                   PLX.TIPO.str() + " " + PLX.NOM_CAMPO.str());
    }
}

void ExportRun::EvaluarIdter() {
    const std::string s = RGTR->IDTERCERO.str();
    if (VISUALIZAR != 0) {
        trace_line(" EvaluarIdter IDTERCERO " + s + " PALABRA " + rt::clip(PALABRA) + " " +
                   PLX.TIPO.str() + " " + PLX.NOM_CAMPO.str());
    }
    if (PLX.TIPO.clip() == "N") {
        EvaluarNum();
        return;
    }
    // The same forms apply under the "IDTER" prefix, so "IDTERDER" works as "NITDER" does. The
    // last argument shuts out the forms that only the NIT has.
    if (rt::clip(s).find('-') == std::string::npos) identity_forms(*this, s, "IDTER", false);
    if (VISUALIZAR != 0) {
        trace_line(" FIN EvaluarIdter IDTERCERO " + s + " PALABRA " + rt::clip(PALABRA) + " " +
                   PLX.TIPO.str() + " " + PLX.NOM_CAMPO.str());
    }
}

}  // namespace DEMLA

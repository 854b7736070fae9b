#include "integrated/flatfile/review.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "integrated/flatfile/records.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/typed_amount.h"

namespace TOSK4 {

namespace {

// Takes exactly seven characters, four digits, a dash and two digits, with the month in 01-12. The
// digits are proven before to_long sees the month, so "2024-1x" is refused in the loop and
// "2024-13" by the range. next_month relies on this check.
bool is_period(const std::string& p) {
    if (p.size() != 7 || p[4] != '-') return false;
    for (std::size_t i = 0; i < 7; ++i) {
        if (i != 4 && (p[i] < '0' || p[i] > '9')) return false;
    }
    const long m = static_cast<long>(rt::to_long(p.substr(5, 2)));
    return m >= 1 && m <= 12;
}
// Needs a text that is_period has accepted, since the year and month are cut by fixed position.
// "2024-12" gives m = 13, which wraps to 1 and carries the year to "2025-01"; months under 10 get
// their leading zero back.
std::string next_month(const std::string& p) {
    long y = static_cast<long>(rt::to_long(p.substr(0, 4)));
    long m = static_cast<long>(rt::to_long(p.substr(5, 2))) + 1;
    if (m > 12) {
        m = 1;
        ++y;
    }
    return std::to_string(y) + "-" + (m < 10 ? "0" : "") + std::to_string(m);
}
std::string line_no(long n) {
    return "línea " + std::to_string(n);
}
std::string at_field(long n, const std::string& field) {
    return line_no(n) + ", campo " + field;
}

// An empty text is not a number here. That makes read_pila_number and is_rate refuse an empty
// field instead of reading it as zero.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
// True for an empty text as well as for a run of blanks, so is_date accepts both as "no date".
bool all_blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}
// Works on UTF-8 bytes. Only 0xC2 followed by a byte under 0xA0 is a C1 control: "Ñ" (C3 91)
// passes although its second byte lies in 0x80-0x9F, because its lead byte differs.
bool has_control(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // The C1 controls, as the file's Latin-1 bytes 0x80-0x9F read in UTF-8.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)
            return true;
    }
    return false;
}
// A rate: digits, one point, digits ("0.16000", "0.0052200").
bool is_rate(std::string_view s) {
    // Finds the first point only; a second one falls in the right-hand part, where all_digits
    // refuses it. "1.2.3" fails that way, while ".5" and "5." fail on the position tests.
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == s.size()) return false;
    return all_digits(s.substr(0, point)) && all_digits(s.substr(point + 1));
}
// A field's number, or false when it is none; a field the line does not reach is none.
bool number_of(const std::string& field, long& value) {
    // value is written even when the result is false, and is then 0, so callers must test the
    // result before using the number.
    double v = 0;
    const bool read = read_pila_number(field, v);
    value = static_cast<long>(v);
    return read;
}
// A date: blank, or AAAA-MM-DD of a day that exists.
bool is_date(std::string_view s) {
    if (all_blank(s)) return true;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    if (!all_digits(s.substr(0, 4)) || !all_digits(s.substr(5, 2)) || !all_digits(s.substr(8, 2)))
        return false;
    const long y = rt::to_long(s.substr(0, 4)), m = rt::to_long(s.substr(5, 2)),
               d = rt::to_long(s.substr(8, 2));
    // The month range must be settled before days[m - 1] is indexed below.
    if (m < 1 || m > 12 || d < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February gains a day only in leap years: 2024-02-29 passes (28 + 1), while 1900-02-29 fails
    // because 1900 divides by 100 but not by 400.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Each field of a record against its type: text without control bytes, a whole number of
// digits only, a rate with its point, a date or blank.
void check_fields(const std::string& l, const PilaLayout& lay, long number,
                  std::vector<std::string>& problems) {
    for (const PilaField& fd : lay.fields) {
        // Fields are in position order, so the first one starting past the end of the line
        // finishes the loop. A short line thus gets its length fault from the caller, not one more
        // fault for each field it lacks. Positions count characters, not UTF-8 bytes.
        if (fd.pos > rt::char_count(l)) break;
        const std::string v = field_of(l, fd);
        const std::string where = at_field(number, fd.name);
        const std::string quoted = "\"" + shown_bytes(v) + "\"";
        if (has_control(v)) {
            problems.push_back(where + ": " + quoted + " lleva bytes de control");
            // A field with control bytes is reported once; its type check would only repeat the
            // fault in other words.
            continue;
        }
        switch (fd.kind) {
            case PilaKind::Number:
                if (!all_digits(v))
                    problems.push_back(where + ": " + quoted + " no es numérico (solo dígitos)");
                break;
            case PilaKind::Rate:
                if (!is_rate(v))
                    problems.push_back(where + ": " + quoted + " no es una tarifa (0.00000)");
                break;
            case PilaKind::Date:
                if (!is_date(v))
                    problems.push_back(where + ": " + quoted +
                                       " no es una fecha AAAA-MM-DD ni está en blanco");
                break;
            case PilaKind::Text:
                break;
        }
    }
}

// True for any non-empty value, not just "X". It expects a map from detail_fields, where blank
// fields are clipped; a field the line did not reach is not in the map and counts as unmarked.
bool marked(const std::map<std::string, std::string>& f, const char* name) {
    const auto it = f.find(name);
    return it != f.end() && !it->second.empty();
}
// Gives an empty text both for a blank field and for one missing from the map. Rules that must
// tell the two apart ask f.count first.
std::string value_of(const std::map<std::string, std::string>& f, const char* name) {
    const auto it = f.find(name);
    return it == f.end() ? std::string() : it->second;
}

// A detail's fields by name, clipped and with their control bytes shown.
std::map<std::string, std::string> detail_fields(const std::string& l, const PilaLayout& detail) {
    std::map<std::string, std::string> fields;
    const std::size_t length = rt::char_count(l);
    for (const PilaField& fd : detail.fields) {
        // Fields beyond the end of the line are left out of the map rather than stored empty,
        // which lets check_annex_rules see that a shorter detail has no ACT_ECON at all.
        if (fd.pos > length) break;
        fields[fd.name] = shown_bytes(rt::clip(field_of(l, fd)));
    }
    return fields;
}

// A detail line with a novelty of days (vacations, incapacities, leaves, suspensions).
bool novelty_line(const std::map<std::string, std::string>& f) {
    // The first four novelties show in their mark fields; the last one is recognised by its start
    // date.
    return marked(f, "VAC") || marked(f, "IGE") || marked(f, "LMA") || marked(f, "SLN") ||
           !value_of(f, "FEC_INI_IRL").empty();
}

// The operators' rules on an active contributor's detail that the types alone do not
// catch; `salary` holds the basic salary of each document's line without a novelty of days.
void check_annex_rules(long number, const std::map<std::string, std::string>& f,
                       const std::map<std::string, std::string>& salary,
                       std::vector<std::string>& problems) {
    if (novelty_line(f)) {
        // A document whose lines all carry a novelty has no entry in salary, so there is nothing
        // to compare and no problem is raised. The comparison is between texts, so the same amount
        // with different zero padding would count as different.
        const auto it = salary.find(value_of(f, "NUM_DOCUMENTO"));
        if (it != salary.end() && it->second != value_of(f, "SALARIO_BASICO")) {
            problems.push_back(at_field(number, "SALARIO_BASICO") + ": \"" +
                               value_of(f, "SALARIO_BASICO") + "\" en una línea de novedad y \"" +
                               it->second +
                               "\" en la del mismo documento: el salario básico es el "
                               "salario, no el valor de la novedad sobre sus días");
        }
    }
    // The count test keeps the rule off lines too short to hold HORAS_LAB; without it the missing
    // field would read as empty, differ from "000" and be reported.
    if (marked(f, "SLN") && f.count("HORAS_LAB") && value_of(f, "HORAS_LAB") != "000") {
        problems.push_back(at_field(number, "HORAS_LAB") + ": \"" + value_of(f, "HORAS_LAB") +
                           "\" en una suspensión (SLN): sus horas laboradas son 000");
    }
    // A line that pays risks carries the activity of its work centre, 7 digits.
    const std::string activity = value_of(f, "ACT_ECON");
    long risk_days = 0;
    // An unreadable DIAS_ARP counts as not paying risks.
    const bool risks = number_of(value_of(f, "DIAS_ARP"), risk_days) && risk_days > 0;
    // The 686-character detail ends before ACT_ECON, so the field is not in the map and the rule
    // is skipped. On a 693-character line the field is present even when blank, and
    // activity_code_fits decides with the risk days.
    if (f.count("ACT_ECON") && !activity_code_fits(activity, risks)) {
        problems.push_back(at_field(number, "ACT_ECON") + ": \"" + activity +
                           "\": la actividad económica son 7 dígitos (la del centro de "
                           "trabajo)");
    }
    for (const char* mark : {"EXTRANJERO", "COL_EXTERIOR"}) {
        const std::string v = value_of(f, mark);
        if (!v.empty() && v != "X") {
            problems.push_back(at_field(number, mark) + ": \"" + v +
                               "\" donde va \"X\" o un blanco");
        }
    }
    // Any non-blank mark brings these rules in, so a wrong letter in COL_EXTERIOR can yield both
    // the mark's problem above and the ones below.
    if (marked(f, "COL_EXTERIOR")) {
        if (marked(f, "EXTRANJERO")) {
            problems.push_back(at_field(number, "COL_EXTERIOR") +
                               ": un extranjero (EXTRANJERO \"X\") no es colombiano en el "
                               "exterior");
        }
        if (!value_of(f, "COD_DEP_LAB").empty() || !value_of(f, "COD_MPIO_LAB").empty()) {
            problems.push_back(at_field(number, "COD_DEP_LAB") + ": \"" +
                               value_of(f, "COD_DEP_LAB") + value_of(f, "COD_MPIO_LAB") +
                               "\" con COL_EXTERIOR \"X\": el colombiano en el exterior no "
                               "lleva departamento ni municipio de trabajo (caracteres "
                               "32-36 en blanco)");
        }
    }
}

// The file's records one at a time (read in blocks, never whole), each in UTF-8 without its
// line end, with its number from 1 and whether it ended in LF and in CR LF. False when the
// file could not be opened.
template <class Each>
bool read_records(const std::string& path, Each each) {
    // Binary mode keeps the CR in the record on platforms whose text mode would turn CR LF into
    // LF; the line end check depends on seeing it.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string record;
    long n = 0;
    while (std::getline(in, record)) {
        // getline sets eof only when it ran out of input before finding a LF, so this is false
        // just for a last record without one. A file that ends in LF yields no extra empty record,
        // because the next getline extracts nothing and fails.
        const bool lf = !in.eof();
        const bool cr = !record.empty() && record.back() == '\r';
        // The CR goes before the conversion so that it counts neither in the record's length nor
        // as a control byte. Only one is removed: a second CR stays in the text and is reported as
        // a control.
        if (cr) record.pop_back();
        each(rt::latin1_to_utf8(record), ++n, lf, cr);
    }
    return true;
}

}  // namespace

bool read_pila_number(std::string_view field, double& value) {
    // The value is 0 on each path that returns false, also when read_amount refuses a field made
    // of digits, so a caller never sees a partial result.
    value = 0;
    if (!all_digits(field)) return false;
    // Digits only: no grouping for the reader to take, at most the whole digits it keeps.
    static constexpr rt::AmountRule kField{0, true, 0, false, "un número"};
    std::string why;
    if (rt::read_amount(field, kField, value, why)) return true;
    value = 0;
    return false;
}

bool read_pila_rate(std::string_view field, double& value) {
    value = 0;
    // The shape is checked first, so a rate without its point, such as "16000", is refused before
    // read_amount could take it as a whole number.
    if (!is_rate(field)) return false;
    static constexpr rt::AmountRule kRate{9, true, 0, false, "una tarifa"};
    std::string why;
    if (rt::read_amount(field, kRate, value, why)) return true;
    value = 0;
    return false;
}

// Makes a field's bytes visible in messages. Controls become \xHH and a backslash is doubled, so a
// written "\x85" (shown as "\\x85") cannot be confused with a real byte 0x85 (shown as "\x85").
// Other UTF-8 bytes pass unchanged.
std::string shown_bytes(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // A C1 control in UTF-8 is shown as the one byte it was in the file.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            // Advancing i consumes both bytes of the pair. C2 85 leaves c = 0x85, and the two hex
            // digits below come from c >> 4 = 8 and c & 0xF = 5.
            c = static_cast<unsigned char>(s[++i]);
        } else if (c >= 0x20 && c != 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
            continue;
        } else if (c == '\\') {
            out += "\\\\";
            continue;
        }
        out += "\\x";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
    }
    return out;
}

// Keeps all the lines in memory by collecting them from the streaming overload; they are moved
// into the result only once that call has returned.
PilaReview review_pila_file(const std::string& path) {
    std::vector<PilaReviewLine> lines;
    PilaReview out =
        review_pila_file(path, [&lines](const PilaReviewLine& l) { lines.push_back(l); });
    out.lines = std::move(lines);
    return out;
}

// The callback gets each line in file order during the first reading, before the second reading
// and the header totals have run. The line is a local of the loop, so a caller that wants to keep
// it must copy it. Lines are not stored in the result here.
PilaReview review_pila_file(const std::string& path,
                            const std::function<void(const PilaReviewLine&)>& each) {
    PilaReview out;
    // The records: each ends in CR LF; a lone LF, or no end at all, is a fault of the layout.
    // Those faults come first among the problems, the header's own before them.
    std::vector<std::string> line_ends, problems;
    std::string head;
    const PilaLayout* header = nullptr;
    const PilaLayout* detail = nullptr;
    // Reads a field by name, unclipped. The name must exist in the layout passed, as field()
    // throws otherwise, which is why names that differ between the two file kinds are chosen by
    // out.pensioners.
    const auto value = [](const std::string& l, const PilaLayout& lay, const char* name) {
        return field_of(l, lay.field(name));
    };
    long expected_seq = 0;
    std::size_t detail_length = 0;
    std::string last_document;
    bool not_pila = false;
    // The basic salary of each document's line without a novelty of days, for the rules
    // checked in a second reading.
    std::map<std::string, std::string> salary;
    const bool opened =
        read_records(path, [&](const std::string& l, long number, bool lf, bool cr) {
            if (not_pila) return;
            if (number == 1) {
                if (rt::sub(l, 1, 2) != "01") {
                    not_pila = true;
                    return;
                }
                // Copied because l lasts only for this call, while the header is compared with the
                // totals after the whole file has been read.
                head = l;
                // The pensioners' header is shorter and ends with its planilla "P".
                out.pensioners =
                    rt::char_count(head) == t1pe_layout().width && rt::sub(head, 285, 1) == "P";
                header = out.pensioners ? &t1pe_layout() : &t1nw_layout();
                detail = out.pensioners ? &t2pe_layout() : &t2nw_layout();
            }
            if (!lf) {
                line_ends.push_back(line_no(number) +
                                    ": termina sin CR LF (cada registro termina en CR LF)");
            } else if (!cr) {
                line_ends.push_back(line_no(number) +
                                    ": termina en LF sin CR (cada registro termina en CR LF)");
            }
            PilaReviewLine line;
            line.number = number;
            line.type = shown_bytes(rt::sub(l, 1, 2));
            line.length = rt::char_count(l);
            const std::string where = line_no(line.number);
            // Zero means no expected length, so a record of unknown type gets its type fault but
            // no length fault.
            std::size_t want = 0;
            if (line.type == "01") {
                want = header->width;
                if (number != 1)
                    problems.push_back(where + ", campo TIPO_DE_REGISTRO: un segundo encabezado");
            } else if (line.type == "02") {
                want = detail->width;
                // Without the activity code the active detail has 686 characters.
                if (!out.pensioners && line.length == 686) want = 686;
                // The first detail sets the length for the file. If it has 686 characters, a later
                // one of 693 is right by itself but is reported as mixed. A line of 690 is
                // measured against 693.
                if (detail_length == 0) detail_length = want;
                if (want != detail_length) {
                    problems.push_back(where + ": los detalles no tienen todos la misma longitud");
                }
            } else if (!out.pensioners && line.type == "04") {
                want = 230;
            } else if (!out.pensioners && line.type == "05") {
                want = 155;
            } else if (!out.pensioners && line.type == "06") {
                want = 178;
            } else {
                problems.push_back(where + ", campo TIPO_REG_DETALLE: tipo de registro \"" +
                                   line.type + "\" desconocido");
            }
            if (want != 0 && line.length != want) {
                problems.push_back(where + ", campo TIPO_REG_DETALLE: el registro " + line.type +
                                   " tiene " + std::to_string(line.length) +
                                   " caracteres y debe tener " + std::to_string(want));
            }
            if (line.type == "01" && number == 1) {
                check_fields(l, *header, line.number, problems);
                for (const PilaField& fd : header->fields) {
                    if (fd.pos > line.length) break;
                    out.header[fd.name] = shown_bytes(rt::clip(field_of(l, fd)));
                }
            } else if (line.type == "02") {
                check_fields(l, *detail, line.number, problems);
            } else if (has_control(l)) {
                problems.push_back(where + ": \"" + shown_bytes(l) + "\" lleva bytes de control");
            }
            if (line.type == "02") {
                line.fields = detail_fields(l, *detail);
                // emplace keeps the first salary found for a document; later lines of the same
                // document do not replace it.
                if (!out.pensioners && !novelty_line(line.fields))
                    salary.emplace(value_of(line.fields, "NUM_DOCUMENTO"),
                                   value_of(line.fields, "SALARIO_BASICO"));
                // Counts details rather than following the numbers read, so it does not catch up
                // after a gap: with 1, 2, 4, 5 both the 4 (expected 3) and the 5 (expected 4) are
                // reported. It also tells at the end whether there was any detail.
                ++expected_seq;
                const std::string seq = value(l, *detail, "SECUENCIA_DET");
                long seq_number = 0;
                if (number_of(seq, seq_number) && seq_number != expected_seq) {
                    problems.push_back(where + ", campo SECUENCIA_DET: \"" + shown_bytes(seq) +
                                       "\" donde seguía " + std::to_string(expected_seq));
                }
                // A base that is not a number (its field's check has failed) leaves the total
                // unknown: never summed as a zero against the header's.
                const auto add_base = [&](const char* name) {
                    double base = 0;
                    if (read_pila_number(value(l, *detail, name), base))
                        out.payroll += base;
                    else
                        out.payroll_summed = false;
                };
                if (out.pensioners) {
                    ++out.employees;
                    add_base("MESADA");
                } else {
                    // The header's rule: the fund bases of every detail; each document once in
                    // a row of lines, a dependant's line of additional capitation not at all.
                    add_base("IBC_CCF");
                    const std::string document = rt::clip(value(l, *detail, "NUM_DOCUMENTO"));
                    double capitation = 0;
                    // last_document changes only when a line is counted, so a dependant's line
                    // does not break the row. Document 100, then 200 with an additional capitation
                    // of 5000, then 100 again counts one employee. Without the capitation on 200
                    // the same order counts three, since only neighbouring repeats are dropped. A
                    // capitation that cannot be read does not exclude the line.
                    if (document != last_document &&
                        (!read_pila_number(value(l, *detail, "VLR_UPC_ADICIONAL"), capitation) ||
                         capitation == 0)) {
                        ++out.employees;
                        last_document = document;
                    }
                }
            }
            ++out.line_count;
            each(line);
        });
    if (!opened) {
        out.problems.push_back("no se pudo abrir el archivo " + path + ": " + std::strerror(errno));
        return out;
    }
    out.opened = true;
    // Covers the empty file too, which opens but gives no records. Past this return, header and
    // detail are set, as the code below needs.
    if (not_pila || out.line_count == 0) {
        out.problems.push_back(
            "línea 1, campo TIPO_DE_REGISTRO: no es un archivo PILA (la primera línea no es un "
            "encabezado \"01\")");
        return out;
    }
    out.problems = std::move(line_ends);
    out.problems.insert(out.problems.end(), problems.begin(), problems.end());
    // The rules that compare a detail with the other lines of its document, read again.
    if (!out.pensioners) {
        read_records(path, [&](const std::string& l, long number, bool, bool) {
            if (rt::sub(l, 1, 2) != "02") return;
            check_annex_rules(number, detail_fields(l, *detail), salary, out.problems);
        });
    }
    // The header against the details.
    const char* count_field = out.pensioners ? "TOTAL__PEN" : "TOTAL__EMP";
    const std::string count = value(head, *header, count_field);
    const std::string total = value(head, *header, "TOTAL_NOMINA");
    long count_number = 0;
    // A count that is not a number is not compared, as there is no figure to hold against the
    // details.
    if (number_of(count, count_number) && count_number != out.employees) {
        out.problems.push_back("línea 1, campo " + std::string(count_field) + ": \"" +
                               shown_bytes(count) + "\" y los detalles dan " +
                               std::to_string(out.employees));
    }
    double total_number = 0;
    // The bases and the total are digits only, hence whole numbers, which a double holds exactly
    // up to 2^53; that is why a plain inequality serves without a tolerance. One unreadable base
    // drops the comparison altogether.
    if (out.payroll_summed && read_pila_number(total, total_number) &&
        total_number != out.payroll) {
        out.problems.push_back("línea 1, campo TOTAL_NOMINA: \"" + shown_bytes(total) +
                               "\" y los detalles suman " + rt::num_text(out.payroll));
    }
    const std::string pension = value(head, *header, "PERIODO_APORTES");
    const std::string health = value(head, *header, "PERIODO_SALUD");
    const std::string kind =
        out.pensioners ? value(head, *header, "TIPO_PLANILLA") : value(head, *header, "CORRECCION");
    if (!is_period(pension)) {
        out.problems.push_back("línea 1, campo PERIODO_APORTES: \"" + shown_bytes(pension) +
                               "\" no es un periodo AAAA-MM");
    }
    // Health runs one month ahead of pension: 2024-12 goes with 2025-01, and planilla Y may also
    // repeat 2024-12. The pension period is tested before next_month is called, so a bad one gets
    // only its own problem.
    if (!is_period(health)) {
        out.problems.push_back("línea 1, campo PERIODO_SALUD: \"" + shown_bytes(health) +
                               "\" no es un periodo AAAA-MM");
    } else if (is_period(pension) && health != next_month(pension) &&
               !(kind == "Y" && health == pension)) {
        out.problems.push_back("línea 1, campo PERIODO_SALUD: \"" + health +
                               "\" no es el mes siguiente a " + pension);
    }
    const std::string kinds = out.pensioners ? "P" : "EYKNAJT";
    // The size test is needed because find looks for substrings: "EY" would be found in the list,
    // and an empty text would match at position 0.
    if (kind.size() != 1 || kinds.find(kind) == std::string::npos) {
        out.problems.push_back("línea 1, campo " +
                               std::string(out.pensioners ? "TIPO_PLANILLA" : "CORRECCION") +
                               ": tipo de planilla \"" + shown_bytes(kind) + "\" desconocido");
    }
    // The form number is tested only for planilla E.
    if (!out.pensioners && kind == "E") {
        const std::string form = value(head, *header, "NRO_FORMULARIO");
        if (!all_blank(form)) {
            out.problems.push_back("línea 1, campo NRO_FORMULARIO: \"" + shown_bytes(form) +
                                   "\" en la planilla E: los caracteres 228-237 van en blanco");
        }
    }
    if (expected_seq == 0) out.problems.push_back("el archivo no tiene registros de detalle 02");
    return out;
}

}  // namespace TOSK4

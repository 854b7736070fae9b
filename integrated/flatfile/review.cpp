#include "integrated/flatfile/review.h"

#include "integrated/flatfile/records.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace TOSK4 {

namespace {

// Wider than any record, so that a line too long shows its length.
constexpr std::size_t kReadWidth = 2000;

bool is_period(const std::string& p) {
    if (p.size() != 7 || p[4] != '-') return false;
    for (std::size_t i = 0; i < 7; ++i) {
        if (i != 4 && (p[i] < '0' || p[i] > '9')) return false;
    }
    const long m = static_cast<long>(rt::to_long(p.substr(5, 2)));
    return m >= 1 && m <= 12;
}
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

}  // namespace

PilaReview review_pila_file(const std::string& path) {
    PilaReview out;
    rt::TextFile f(kReadWidth, rt::Clip::Off);
    f.set_name(path);
    if (!f.open(rt::TextFile::Access::Read)) {
        out.problems.push_back("no se pudo abrir el archivo " + path + ": " + rt::error_text());
        return out;
    }
    out.opened = true;
    std::vector<std::string> raw;
    std::string record;
    while (f.next(record)) raw.push_back(record);
    f.close();
    if (raw.empty() || rt::sub(raw[0], 1, 2) != "01") {
        out.problems.push_back(
            "línea 1, campo TIPO_DE_REGISTRO: no es un archivo PILA (la primera línea no es un "
            "encabezado \"01\")");
        return out;
    }
    const std::string& head = raw[0];
    // The pensioners' header is shorter and ends with its planilla "P".
    out.pensioners = rt::char_count(head) == t1pe_layout().width && rt::sub(head, 285, 1) == "P";
    const PilaLayout& header = out.pensioners ? t1pe_layout() : t1nw_layout();
    const PilaLayout& detail = out.pensioners ? t2pe_layout() : t2nw_layout();
    const auto value = [](const std::string& l, const PilaLayout& lay, const char* name) {
        return field_of(l, lay.field(name));
    };
    long expected_seq = 0;
    std::size_t detail_length = 0;
    std::string last_document;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string& l = raw[i];
        PilaReviewLine line;
        line.number = static_cast<long>(i + 1);
        line.type = rt::sub(l, 1, 2);
        line.length = rt::char_count(l);
        const std::string where = line_no(line.number);
        std::size_t want = 0;
        if (line.type == "01") {
            want = header.width;
            if (i != 0)
                out.problems.push_back(where + ", campo TIPO_DE_REGISTRO: un segundo encabezado");
        } else if (line.type == "02") {
            want = detail.width;
            // Without the activity code the active detail has 686 characters.
            if (!out.pensioners && line.length == 686) want = 686;
            if (detail_length == 0) detail_length = want;
            if (want != detail_length) {
                out.problems.push_back(where + ": los detalles no tienen todos la misma longitud");
            }
        } else if (!out.pensioners && line.type == "04") {
            want = 230;
        } else if (!out.pensioners && line.type == "05") {
            want = 155;
        } else if (!out.pensioners && line.type == "06") {
            want = 178;
        } else {
            out.problems.push_back(where + ", campo TIPO_REG_DETALLE: tipo de registro \"" +
                                   line.type + "\" desconocido");
        }
        if (want != 0 && line.length != want) {
            out.problems.push_back(where + ", campo TIPO_REG_DETALLE: el registro " + line.type +
                                   " tiene " + std::to_string(line.length) +
                                   " caracteres y debe tener " + std::to_string(want));
        }
        if (line.type == "02") {
            for (const PilaField& fd : detail.fields) {
                if (fd.pos > line.length) break;
                line.fields[fd.name] = rt::clip(field_of(l, fd));
            }
            ++expected_seq;
            const std::string seq = value(l, detail, "SECUENCIA_DET");
            if (rt::to_long(seq) != expected_seq || !rt::is_number(seq)) {
                out.problems.push_back(where + ", campo SECUENCIA_DET: \"" + seq +
                                       "\" donde seguía " + std::to_string(expected_seq));
            }
            if (out.pensioners) {
                ++out.employees;
                out.payroll += rt::to_number(value(l, detail, "MESADA"));
            } else {
                // The header's rule: the fund bases of every detail; each document once in
                // a row of lines, a dependant's line of additional capitation not at all.
                out.payroll += rt::to_number(value(l, detail, "IBC_CCF"));
                const std::string document = rt::clip(value(l, detail, "NUM_DOCUMENTO"));
                if (document != last_document &&
                    rt::to_number(value(l, detail, "VLR_UPC_ADICIONAL")) == 0) {
                    ++out.employees;
                    last_document = document;
                }
            }
        }
        out.lines.push_back(std::move(line));
    }
    // The header against the details.
    const char* count_field = out.pensioners ? "TOTAL__PEN" : "TOTAL__EMP";
    const std::string count = value(head, header, count_field);
    const std::string total = value(head, header, "TOTAL_NOMINA");
    if (rt::to_long(count) != out.employees || !rt::is_number(count)) {
        out.problems.push_back("línea 1, campo " + std::string(count_field) + ": \"" + count +
                               "\" y los detalles dan " + std::to_string(out.employees));
    }
    if (rt::to_number(total) != out.payroll || !rt::is_number(total)) {
        out.problems.push_back("línea 1, campo TOTAL_NOMINA: \"" + total +
                               "\" y los detalles suman " + rt::num_text(out.payroll));
    }
    const std::string pension = value(head, header, "PERIODO_APORTES");
    const std::string health = value(head, header, "PERIODO_SALUD");
    const std::string kind =
        out.pensioners ? value(head, header, "TIPO_PLANILLA") : value(head, header, "CORRECCION");
    if (!is_period(pension)) {
        out.problems.push_back("línea 1, campo PERIODO_APORTES: \"" + pension +
                               "\" no es un periodo AAAA-MM");
    }
    if (!is_period(health)) {
        out.problems.push_back("línea 1, campo PERIODO_SALUD: \"" + health +
                               "\" no es un periodo AAAA-MM");
    } else if (is_period(pension) && health != next_month(pension) &&
               !(kind == "Y" && health == pension)) {
        out.problems.push_back("línea 1, campo PERIODO_SALUD: \"" + health +
                               "\" no es el mes siguiente a " + pension);
    }
    const std::string kinds = out.pensioners ? "P" : "EYKNAJT";
    if (kind.size() != 1 || kinds.find(kind) == std::string::npos) {
        out.problems.push_back("línea 1, campo " +
                               std::string(out.pensioners ? "TIPO_PLANILLA" : "CORRECCION") +
                               ": tipo de planilla \"" + kind + "\" desconocido");
    }
    if (expected_seq == 0) out.problems.push_back("el archivo no tiene registros de detalle 02");
    return out;
}

}  // namespace TOSK4

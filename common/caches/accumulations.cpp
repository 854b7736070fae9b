// The accumulation cache of one employee (GLO.QACU).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/emp.h"
#include "runtime/dates.h"
#include "runtime/sqlserver.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// The statement's 17 columns by position: the texts without padding and the numbers as
// numbers, where a work table of fixed-width texts would pad every cell and read it back.
// Its rows are taken column by column from the answer (next_columns) as these fields would
// land them.
class AcuRowsTable : public rt::Table {
  public:
    static constexpr std::size_t kTextChars = rt::CString<101>::capacity;
    double C1 = 0;
    rt::CString<101> C2, C3, C4, C5;
    double C6 = 0, C7 = 0, C8 = 0;
    rt::CString<101> C9, C10;
    double C11 = 0, C12 = 0, C13 = 0;
    rt::CString<101> C14, C15, C16;
    double C17 = 0;

    AcuRowsTable() : rt::Table("WQBS") {
        mark_work_table();
        bind("C1", C1);
        bind("C2", C2);
        bind("C3", C3);
        bind("C4", C4);
        bind("C5", C5);
        bind("C6", C6);
        bind("C7", C7);
        bind("C8", C8);
        bind("C9", C9);
        bind("C10", C10);
        bind("C11", C11);
        bind("C12", C12);
        bind("C13", C13);
        bind("C14", C14);
        bind("C15", C15);
        bind("C16", C16);
        bind("C17", C17);
    }
};
thread_local AcuRowsTable ACU_ROWS;

// A number as it reads back from its text in a column of 100 characters: the same double
// (the text is the shortest that reads back as it), but zero without its sign; a magnitude
// whose text would not fit whole goes through the cut text.
double as_read_through_text(double v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e-80 && magnitude < 1e15) return v;
    return rt::to_number(rt::first_chars(rt::num_text(v), 100));
}

std::string two_digits_accumulations(double v) {
    return rt::format_number(v, "@N02");
}

// A stamp as the row stores it, read as its text in the style "year-month-day
// hour:minute:second" reads: a date and a time of hours and minutes, the seconds dropped.
// A stored date without a time is at midnight in that style; a bare day number is no stored
// date and stays without one, as does a text that is no stamp (it is read as it is, up to
// the thirty characters of a text without a length).
void read_stamp(std::string_view stored, rt::DateTime& out) {
    const std::string_view text = rt::first_chars(stored, 30);
    out.date = rt::date_from_sql_text(text);
    rt::Time t = rt::time_from_sql_text(text);
    const std::string s = rt::trim(text);
    const bool day_number =
        !s.empty() && s.size() < 8 && s.find_first_not_of("0123456789") == std::string_view::npos;
    if (!t && out.date && !day_number) t = rt::make_time(0, 0, 0);
    out.time = !t ? rt::no_time : rt::make_time(rt::hours_of(t), rt::minutes_of(t), 0);
}

// read_stamp through the texts already read on the calling thread: it is a function of the
// text alone (no setting, table or clock enters it), so a kept value stays right for every
// employee and every run. The employees of a company share their periods' stamps; the
// memo is dropped whole when it grows past a bound, so odd data cannot make it grow without end.
void read_stamp_kept(std::string_view stored, rt::DateTime& out) {
    thread_local std::unordered_map<std::string, rt::DateTime> kept;
    const auto it = kept.find(std::string(stored));
    if (it != kept.end()) {
        out = it->second;
        return;
    }
    read_stamp(stored, out);
    if (kept.size() >= 4096) kept.clear();
    kept.emplace(std::string(stored), out);
}

// The last text read and what it gave: read_stamp and the month's two digits are functions
// of the text alone, and the rows of one period (they come in period order) share their
// stamps and month.
struct LastStamp {
    bool held = false;
    std::string text;
    rt::DateTime value;

    void read(std::string_view stored, rt::DateTime& out) {
        if (!held || text != stored) {
            read_stamp_kept(stored, value);
            text = stored;
            held = true;
        }
        out = value;
    }
};
struct LastMonth {
    bool held = false;
    std::string text, digits;

    const std::string& of(std::string_view month) {
        if (!held || text != month) {
            digits = two_digits_accumulations(rt::to_number(month));
            text = month;
            held = true;
        }
        return digits;
    }
};

// A row of the statement as it came: its 17 columns as the work table's fields take them.
struct AcuRow {
    double C1 = 0;
    std::string C2, C3, C4, C5;
    double C6 = 0, C7 = 0, C8 = 0;
    std::string C9, C10;
    double C11 = 0, C12 = 0, C13 = 0;
    std::string C14, C15, C16;
    double C17 = 0;
};

// Two texts of a column in the order of the database's text collation (which clips them).
int collated(const std::string& a, const std::string& b) {
    return a == b ? 0 : rt::compare_collated(rt::clip_view(a), rt::clip_view(b));
}

// The employee's rows in year, month, period and concept order, ties in the order the rows
// were stored, as the database's sort gave them: sorted here, where the statement's own
// sort would cost more than the rows' work and grow with every period closed.
class RowsInPeriodOrder {
  public:
    void start() { count_ = 0; }
    // The row's columns taken as the work table's fields take them (a text at most 100
    // characters), straight from the statement's answer.
    void keep(const rt::RowColumns& r) {
        if (count_ == kept_.size()) kept_.emplace_back();
        AcuRow& k = kept_[count_++];
        k.C1 = r.real(0);
        text(k.C2, r, 1);
        text(k.C3, r, 2);
        text(k.C4, r, 3);
        text(k.C5, r, 4);
        k.C6 = r.real(5);
        k.C7 = r.real(6);
        k.C8 = r.real(7);
        text(k.C9, r, 8);
        text(k.C10, r, 9);
        k.C11 = r.real(10);
        k.C12 = r.real(11);
        k.C13 = r.real(12);
        text(k.C14, r, 13);
        text(k.C15, r, 14);
        text(k.C16, r, 15);
        k.C17 = r.real(16);
    }
    // The rows kept since start(), in order, as indexes for row().
    const std::vector<std::size_t>& sorted() {
        order_.resize(count_);
        for (std::size_t i = 0; i < count_; ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
            const AcuRow &x = kept_[a], &y = kept_[b];
            if (const int c = collated(x.C2, y.C2)) return c < 0;  // year
            if (const int c = collated(x.C3, y.C3)) return c < 0;  // month
            if (const int c = collated(x.C4, y.C4)) return c < 0;  // period
            if (const int c = collated(x.C5, y.C5)) return c < 0;  // concept
            return x.C1 < y.C1;                                    // the row's id
        });
        return order_;
    }
    const AcuRow& row(std::size_t i) const { return kept_[i]; }

  private:
    void text(std::string& out, const rt::RowColumns& r, std::size_t column) {
        rt::fit_at_most_into(out, r.text(column, room_), AcuRowsTable::kTextChars);
    }

    std::string room_;          // a number's text
    std::vector<AcuRow> kept_;  // room reused from employee to employee
    std::size_t count_ = 0;
    std::vector<std::size_t> order_;
};
thread_local RowsInPeriodOrder ROWS_IN_ORDER;

struct CargarAcu {
    LastStamp start_stamp, end_stamp;
    LastMonth month;
    rt::Date from;
    std::string employee;
    std::string mode;  // clipped and upper-cased
    bool debug = false;
    rt::Time started;
    std::string statement;

    void run() {
        started = rt::clock_now();
        debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugAll")) != 0;

        const long year = rt::year_of(from);
        GLO.ACUANOINI = rt::num_text(mode == "2" || mode == "4" ? year : year - 1);
        GLO.ACUMESINI = two_digits_accumulations(static_cast<double>(rt::month_of(from)));
        GLO.QACU.free();

        const std::string select =
            "SELECT ACU.CNSACU,ACU.ANO,ACU.MES,ACU.PERIODO,ACU.CONCEPTO,ACU.HORAS,ACU.VALOR,"
            "ACU.CANTIDAD,ACU.TIPO_NOM,ACU.CLASE_NOM,ACU.HORASMND,ACU.VALORMND ,ACU.CANTIDADMND,"
            "ACU.NROCONTRATO,ACU.FECHA_INICIO,ACU.FECHA_FINAL,ACU.HRS_DIA";
        const std::string since = " AND " + std::string(" ACU.ANO ") +
                                  rt::clip(GLO.DRIVERPEGAR.str()) +
                                  " ACU.MES >= " + FNSQLFMT(GLO.ACUANOINI + GLO.ACUMESINI);
        statement = select + " FROM ACU WHERE  ACU.EMPLEADO = " + FNSQLFMT(employee) + since;
        if (!GLO.TRCINDICECIA.blank() && mode != "4" &&
            rt::upper(LEERVSV("O_CargarACU_ESTRUC", 0,
                              "Cargar el ACU por Compania de Estructura Adminsitrativa ",
                              "Alfanumerica", "S")) == "S") {
            // The company is told by the employee's division, whatever index names it.
            statement = select + " FROM ACU  WHERE  ACU.DIVISION = " + FNSQLFMT(EMP.DIVISION) +
                        " AND " + " ACU.EMPLEADO = " + FNSQLFMT(employee) + since;
        }
        if (debug) {
            trace_line(" ---INICIA O_CARGARACU GLO:ACUANOINI " + GLO.ACUANOINI + " GLO:ACUMESINI " +
                       GLO.ACUMESINI + " TBC:Concepto " + TBC.CONCEPTO);
            trace_line(" in:F_INICIAL " + trace_date(from) + " FILTRADO ACU " + statement);
        }

        if (!ACU_ROWS.send_sql(statement)) coded_stop(" WQBS ACU ");
        ROWS_IN_ORDER.start();
        rt::RowColumns columns;
        while (ACU_ROWS.next_columns(columns)) ROWS_IN_ORDER.keep(columns);
        const std::string first_month = GLO.ACUANOINI.clip() + GLO.ACUMESINI.clip();
        const std::vector<std::size_t>& order = ROWS_IN_ORDER.sorted();
        for (std::size_t n = 0; n < order.size(); ++n) {
            const AcuRow& row = ROWS_IN_ORDER.row(order[n]);
            // The record buffer is left with the last row of the order, as a read of every row
            // into it leaves it; with the trace each row goes through it for its line.
            if (debug || n + 1 == order.size()) READ_ROW(row);
            if (id_of(row) <= 0) {
                trace_line(" CU.CNSACU en zero  empleado " + rt::clip(employee));
                continue;
            }
            row_year = as_field(ano, row.C2);
            row_month = as_field(mes, row.C3);
            if (rt::clip(row_year) + month.of(row_month) < first_month) {
                continue;
            }
            ADD_ENTRY(row);
        }

        if (GLO.QACU.records() == 0 && !mode.empty()) {
            // Loaded and empty, which is not the same as never loaded.
            GLO.QACU.buffer = QacuEntry{};
            GLO.QACU.buffer.ANO = kEmptyAccumulationsMarker;
            GLO.QACU.add();
        }

        if (debug) {
            const rt::Time ended = rt::clock_now();
            const std::int32_t elapsed = ended - started;  // hundredths of a second
            trace_line(" FIN O_CARGARACU HORA INICIAL " + rt::format_time(started, "@T4") +
                       " HORA FINAL " + rt::format_time(ended, "@T4") +
                       " tiempo = " + rt::num_text(elapsed) + " - " +
                       rt::format_time(rt::Time::from_clock_number(elapsed + 1), "@T4") +
                       " Records(GLO:QACU) " + rt::num_text(GLO.QACU.records()) + " TBC:Concepto " +
                       TBC.CONCEPTO);
        }
    }

    // The 17 columns of the row into the ACU record buffer.
    void READ_ROW(const AcuRow& r) {
        ACU.CNSACU = id_of(r);
        ACU.ANO = rt::clip_view(r.C2);
        ACU.MES = rt::clip_view(r.C3);
        ACU.PERIODO = rt::clip_view(r.C4);
        ACU.CONCEPTO = rt::clip_view(r.C5);
        ACU.HORAS = as_read_through_text(r.C6);
        ACU.VALOR = as_read_through_text(r.C7);
        ACU.CANTIDAD = as_read_through_text(r.C8);
        ACU.TIPO_NOM = rt::clip_view(r.C9);
        ACU.CLASE_NOM = rt::clip_view(r.C10);
        ACU.HORASMND = as_read_through_text(r.C11);
        ACU.VALORMND = as_read_through_text(r.C12);
        ACU.CANTIDADMND = as_read_through_text(r.C13);
        ACU.NROCONTRATO = rt::clip_view(r.C14);
        start_stamp.read(rt::clip_view(r.C15), ACU.FECHA_INICIO);
        end_stamp.read(rt::clip_view(r.C16), ACU.FECHA_FINAL);
        ACU.HRS_DIA = as_read_through_text(r.C17);
        if (debug) {
            trace_line(" ACU:FECHA_INICIO " + rt::clip(r.C15) + " = " +
                       trace_date(ACU.FECHA_INICIO_DATE) + " " +
                       rt::format_time(ACU.FECHA_INICIO_TIME, "@T1") + " ACU:FECHA_FINAL " +
                       rt::clip(r.C16) + " = " + trace_date(ACU.FECHA_FINAL_DATE) + " " +
                       rt::format_time(ACU.FECHA_FINAL_TIME, "@T1") + " ACU:HRS_DIA " +
                       rt::num_text(ACU.HRS_DIA));
        }
    }

    // The row's id as the record buffer's field takes it.
    static std::int32_t id_of(const AcuRow& r) {
        const double number = as_read_through_text(r.C1);
        return static_cast<std::int32_t>(
            number >= 9.2e18 || number <= -9.2e18 ? 0 : static_cast<long long>(number));
    }

    // The row into the cache as READ_ROW's fields give it, the year and month already in
    // `row_year` and `row_month`: each text as its field keeps it, each number and stamp as
    // READ_ROW reads it. Every field of the entry is set, each to what its value
    // alone makes: the buffer is not emptied first.
    void ADD_ENTRY(const AcuRow& r) {
        QacuEntry& e = GLO.QACU.buffer;
        e.ANO = row_year;
        e.MES = row_month;
        e.PERIODO = as_field(periodo, r.C4);
        e.CONCEPTO = as_field(concepto, r.C5);
        e.HORAS = as_read_through_text(r.C6);
        e.VALOR = as_read_through_text(r.C7);
        e.CANTIDAD = as_read_through_text(r.C8);
        e.HRS_DIA = as_read_through_text(r.C17);
        e.HORASMND = as_read_through_text(r.C11);
        e.VALORMND = as_read_through_text(r.C12);
        e.CANTIDADMND = as_read_through_text(r.C13);
        e.TIPO_NOM = as_field(tipo_nom, r.C9);
        e.CLASE_NOM = as_field(clase_nom, r.C10);
        e.NROCONTRATO = as_field(contrato, r.C14);
        start_stamp.read(rt::clip_view(r.C15), stamp);
        e.FECHA_INICIO_DATE = stamp.date;
        e.FECHA_INICIO_TIME = stamp.time;
        end_stamp.read(rt::clip_view(r.C16), stamp);
        e.FECHA_FINAL_DATE = stamp.date;
        e.FECHA_FINAL_TIME = stamp.time;
        GLO.QACU.add();
    }
    // The clipped text as a field of the record buffer keeps it: itself when it fits whole
    // (no NUL, no more bytes than the field's characters), else through the field's own text.
    template <class Field>
    static std::string_view as_field(Field& field, const std::string& text) {
        const std::string_view clipped = rt::clip_view(text);
        if (clipped.size() <= Field::capacity && clipped.find('\0') == std::string_view::npos)
            return clipped;
        field = clipped;
        return field.str();
    }

    // Texts of the widths of the record buffer's fields.
    std::string_view row_year, row_month;  // the row's, as the fields keep them
    decltype(AcuTable::ANO) ano;
    decltype(AcuTable::MES) mes;
    decltype(AcuTable::PERIODO) periodo;
    decltype(AcuTable::CONCEPTO) concepto;
    decltype(AcuTable::TIPO_NOM) tipo_nom;
    decltype(AcuTable::CLASE_NOM) clase_nom;
    decltype(AcuTable::NROCONTRATO) contrato;
    rt::DateTime stamp;
};

}  // namespace

void O_CARGARACU(rt::Date from, rt::Date /*to*/, std::string_view employee, std::string_view mode) {
    rt::OpenedHere rows(ACU_ROWS);
    CargarAcu job;
    job.from = from;
    job.employee = std::string(employee);
    job.mode = rt::upper(rt::clip(mode));
    job.run();
}

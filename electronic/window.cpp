#include "electronic/window.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/money.h"
#include "data/globals.h"
#include "data/office_period.h"
#include "data/roles.h"
#include "data/writer_locks.h"
#include "electronic/annex.h"
#include "electronic/month.h"
#include "electronic/printable.h"
#include "electronic/sending.h"
#include "electronic/store.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace electronic {

namespace {

std::string peso(double v) {
    return amounts::money(v);
}

std::string month_text(int month) {
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02d", month);
    return mm;
}

// The kind of a kept document as the list names it.
std::string kind_of(const Stored& d) {
    if (d.type_xml != kAdjustment) return "documento";
    return (d.note_type == "2" ? "nota: elimina " : "nota: reemplaza ") + d.predecessor_number;
}

struct ElectronicPayrollWindow : rt::Window {
    std::string year, month, employee, remove = "0";
    std::string counts, totals, result;
    std::int32_t advance = 0;
    long failures_before = 0;  // the failures counted when the button last pressed was  // the
                               // share of the month's employees a run has gone through
    std::vector<Stored> kept;

    ElectronicPayrollWindow() : rt::Window(data::kElectronicPayrollKey, "Nómina electrónica") {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:Anio", "Año:");
        auto& y = add(K::Entry, "?Anio");
        y.var = rt::bind_var(year);
        y.picture = "@s4";
        add(K::Prompt, "?Prompt:Mes", "Mes:");
        auto& m = add(K::Entry, "?Mes");
        m.var = rt::bind_var(month);
        m.picture = "@s2";
        add(K::Prompt, "?Prompt:Empleado", "Empleado (un solo documento, o la nota de ajuste):");
        auto& e = add(K::Entry, "?Empleado");
        e.var = rt::bind_var(employee);
        e.picture = "@s20";
        add(K::Check, "?Eliminar", "La nota de ajuste elimina el documento").var =
            rt::bind_var(remove);
        add(K::Button, "?Hacer", "&Hacer los documentos").tip =
            "hace el documento de cada empleado pagado en el mes, numerado, con su CUNE";
        add(K::Button, "?Revisar", "&Revisar").tip =
            "revisa los documentos del mes contra la nómina, sin enviar nada";
        add(K::Button, "?Enviar", "&Enviar").tip =
            "envía los documentos firmados al servicio de la DIAN y guarda su respuesta; hace "
            "de nuevo los rechazados, con su número, y los envía otra vez";
        add(K::Button, "?Estado", "E&stado").tip = "el estado de cada documento del mes";
        add(K::Button, "?Ajustar", "Nota de a&juste").tip =
            "nota de ajuste del documento aceptado del empleado: lo reemplaza con la nómina de "
            "hoy, o lo elimina";
        add(K::Button, "?Imprimir", "Representación im&presa").tip =
            "los documentos del mes en un PDF, cada uno con su código QR";
        auto& list = add(K::List, "?Documentos");
        list.list.columns = {"Empleado",  "Número",   "Documento", "Estado",
                             "Devengado", "Deducido", "Total",     "Mensajes"};
        list.list.count = [this] { return kept.size(); };
        list.list.row = [this](std::size_t i) {
            const Stored& d = kept.at(i - 1);
            return std::vector<std::string>{d.employee,          d.number,         kind_of(d),
                                            state_name(d.state), peso(d.earned),   peso(d.deducted),
                                            peso(d.total),       shown_messages(d)};
        };
        list.list.fetch = [](std::size_t) {};
        add(K::Display, "?Conteo").var = rt::bind_var(counts);
        // The making's and the sending's bar, employee by employee, as their command counts.
        add(K::Progress, "?Avance").var = rt::bind_var(advance);
        add(K::Display, "?Totales").var = rt::bind_var(totals);
        add(K::TextViewer, "?Resultado").var = rt::bind_var(result);
        add(K::Button, "?Close", "&Salir");
    }

    bool Init() override {
        // The month of the payroll last paid: the one whose documents come next.
        data::OfficePeriod p;
        const std::string type = GLO.TIPO_NOM.blank() ? std::string("01") : GLO.TIPO_NOM.clip();
        const std::string klass = GLO.CLASE_NOM.blank() ? std::string("01") : GLO.CLASE_NOM.clip();
        if (data::payroll_last_paid_period(type, klass, p)) {
            year = p.year;
            month = p.month;
        } else {
            year = GLO.ANO.clip();
            month = GLO.MES.clip();
        }
        reload();
        Display();
        return true;
    }

    // The month typed, or false with the reason shown.
    bool the_month(int& y, int& m) {
        y = static_cast<int>(rt::to_number(rt::trim(year)));
        m = static_cast<int>(rt::to_number(rt::trim(month)));
        if (y >= 1900 && m >= 1 && m <= 12) return true;
        show({"Indique el año y el mes de los documentos"}, false);
        return false;
    }

    // The month's documents read again, with their counts and totals.
    void reload() {
        kept.clear();
        std::string why;
        const int y = static_cast<int>(rt::to_number(rt::trim(year)));
        const int m = static_cast<int>(rt::to_number(rt::trim(month)));
        if (y < 1900 || m < 1 || m > 12 ||
            !stored_month(std::to_string(y), month_text(m), {}, kept, why)) {
            kept.clear();
            counts = why.empty() ? std::string("Documentos: 0") : why;
            totals.clear();
            return;
        }
        const MonthCounts c = month_counts(kept);
        counts = "Documentos: " + std::to_string(c.documents) + " (notas de ajuste " +
                 std::to_string(c.notes) + ")";
        for (const auto& [state, n] : c.by_state) counts += "; " + state + " " + std::to_string(n);
        totals = "Devengado " + peso(c.earned) + ", deducido " + peso(c.deducted) + ", total " +
                 peso(c.total);
    }

    // What a button did: in the window's result, and told to whoever drives it; a run that
    // went through the month ends, as its command does, with the failures it counted.
    void show(std::vector<std::string> lines, bool whole) {
        if (whole) {
            lines.push_back("Fallas reportadas: " +
                            std::to_string(rt::failure_count() - failures_before));
            advance = 100;  // the bar full once a run went through the month
        }
        result.clear();
        for (const std::string& l : lines) result += (result.empty() ? "" : "\n") + l;
        rt::report_outcome(lines, whole);
    }

    // The bar moved as a run reaches each employee: the share of those done before it.
    Progress bar() {
        advance = 0;
        Display();
        return [this](const std::string&, long done, long total) {
            advance = total > 0 ? static_cast<std::int32_t>((done - 1) * 100 / total) : 0;
            Display();
            rt::yield_events();
        };
    }

    void make() {
        int y = 0, m = 0;
        if (!the_month(y, m)) return;
        MonthMade made;
        std::string why;
        if (!make_month(y, m, rt::clip(employee), made, why, bar())) {
            rt::count_failure();
            show({"No se hizo ningún documento: " + why}, false);
            return;
        }
        std::vector<std::string> lines = {
            "Documentos hechos: " + std::to_string(made.made) +
                "; ya hechos antes: " + std::to_string(made.already) +
                "; con fallas: " + std::to_string(made.failures.size()),
            "Devengado " + peso(made.earned) + ", deducido " + peso(made.deducted) + ", total " +
                peso(made.total)};
        for (const std::string& f : made.failures) {
            lines.push_back(f);
            rt::count_failure();
        }
        show(lines, true);
    }

    void check() {
        int y = 0, m = 0;
        if (!the_month(y, m)) return;
        std::vector<CheckedDocument> checked;
        std::string why;
        if (!check_month(y, m, rt::clip(employee), checked, why)) {
            rt::count_failure();
            show({"No se revisó: " + why}, false);
            return;
        }
        if (checked.empty()) {
            show({"El mes no tiene documentos: hágalos antes con «Hacer los documentos»"}, false);
            return;
        }
        long sound = 0, failures = 0;
        std::vector<std::string> faults;
        for (const CheckedDocument& c : checked) {
            if (c.failures.empty()) ++sound;
            for (const Failure& f : c.failures) {
                faults.push_back(f.text());
                ++failures;
                rt::count_failure();
            }
        }
        std::vector<std::string> lines = {
            "Documentos revisados: " + std::to_string(checked.size()) +
            "; sin fallas: " + std::to_string(sound) + "; fallas: " + std::to_string(failures)};
        lines.insert(lines.end(), faults.begin(), faults.end());
        show(lines, true);
    }

    void send() {
        int y = 0, m = 0;
        if (!the_month(y, m)) return;
        data::WriterLocks locks;
        std::string why;
        bool held = false;
        if (!take_sending_lock(locks, y, m, why, held)) {
            show({"No se envió: " + why}, false);
            return;
        }
        std::vector<SendOutcome> sent;
        if (!send_month(y, m, rt::clip(employee), sent, why, bar())) {
            rt::count_failure();
            show({"No se envió: " + why}, false);
            return;
        }
        std::vector<std::string> lines = {send_summary(sent)};
        for (const SendOutcome& o : sent) {
            if (!o.failed) continue;
            lines.push_back("empleado " + o.employee + ", documento " + o.number + " " +
                            state_name(o.state) + ": " + office_dates(o.messages));
            rt::count_failure();
        }
        show(lines, true);
    }

    void adjust() {
        int y = 0, m = 0;
        if (!the_month(y, m)) return;
        const std::string who = rt::clip(employee);
        if (who.empty()) {
            show({"Indique el empleado: la nota de ajuste es del documento de un empleado"}, false);
            return;
        }
        Adjusted a;
        std::string why;
        const bool removing = rt::trim(remove) == "1";
        switch (adjust_document(y, m, who, removing, a, why)) {
            case AdjustStatus::Made:
                show({"Nota de ajuste " + a.number + " (" + (removing ? "elimina " : "reemplaza ") +
                      a.predecessor + ") del empleado " + who},
                     true);
                return;
            case AdjustStatus::Failures: {
                std::vector<std::string> lines = {"No se hizo la nota de ajuste:"};
                for (const std::string& f : a.failures) {
                    lines.push_back(f);
                    rt::count_failure();
                }
                show(lines, false);
                return;
            }
            case AdjustStatus::Held:
            case AdjustStatus::Refused:
                show({"No se hizo la nota de ajuste: " + why}, false);
                return;
        }
    }

    // The month's documents read again, said with their counts and totals.
    void states() {
        int y = 0, m = 0;
        if (!the_month(y, m)) return;
        reload();
        show({"Estado de los documentos de " + rt::month_words(std::to_string(y), month_text(m)) +
                  ": " + std::to_string(kept.size()) +
                  (kept.size() == 1 ? " documento" : " documentos"),
              counts, totals},
             true);
    }

    void print() {
        int y = 0, m = 0;
        if (!the_month(y, m)) return;
        reload();
        if (kept.empty()) {
            show({"El mes no tiene documentos que imprimir"}, false);
            return;
        }
        const std::string name =
            "documentos-soporte-" + std::to_string(y) + "-" + month_text(m) + ".pdf";
        const std::string path = rt::person_file(name);
        int pages = 0;
        std::string why;
        if (!write_printable(kept, path, pages, why)) {
            rt::count_failure();
            show({"No se escribió la representación impresa: " + why}, false);
            return;
        }
        if (!rt::hand_file(path, "Representación impresa")) return;
        show({"Representación impresa: " + std::to_string(kept.size()) +
              (kept.size() == 1 ? " documento en " : " documentos en ") + name + " (" +
              std::to_string(pages) + (pages == 1 ? " página)" : " páginas)")},
             true);
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        failures_before = rt::failure_count();
        const std::string& n = c.name;
        if (n == "?Hacer") {
            make();
        } else if (n == "?Revisar") {
            check();
        } else if (n == "?Enviar") {
            send();
        } else if (n == "?Estado") {
            states();
        } else if (n == "?Ajustar") {
            adjust();
        } else if (n == "?Imprimir") {
            print();
        } else if (n == "?Close") {
            close(rt::kRequestCompleted);
            return;
        } else if (n != "?Anio" && n != "?Mes") {
            return;
        }
        reload();
        Display();
    }
};

}  // namespace

std::vector<std::string> month_window() {
    ElectronicPayrollWindow w;
    rt::global_response() = w.Run();
    // The month as the window leaves it: its counts and totals.
    std::vector<std::string> out;
    if (!w.counts.empty()) out.push_back(w.counts);
    if (!w.totals.empty()) out.push_back(w.totals);
    return out;
}

}  // namespace electronic

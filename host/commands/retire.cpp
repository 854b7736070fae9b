// nomina retire: an employee's retirement recorded by the office: his last day, the reason
// and whether with a just cause; he is marked retired and his pending settlement written,
// with the period and the day his last payroll pays him up to. Checked as the file of
// retirements is, by the same rules (`import retiros`).
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/retirement_reason.h"
#include "data/roles.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "setup/import/import.h"
#include "setup/import/retirements.h"
#include "setup/import/rows.h"
#include "setup/reference/reference.h"

namespace {

std::string retirement_day_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}

// The reasons as the help lists them, from the standard configuration's own table.
std::string reasons_help() {
    std::string list;
    for (const std::vector<std::string>& r :
         reference::standard_rows("MTR", {"MOT_RETIRO", "DESCRIPCION"}))
        list += (list.empty() ? "" : ", ") + r[0] + " " + r[1];
    return "el motivo de retiro (los de la configuración estándar: " + list +
           "; y los que la compañía añadió en su archivo de motivos de retiro)";
}

class Retire final : public host::Command {
  public:
    Retire()
        : Command({"retire",
                   host::Stage::FinalSettlement,
                   5,
                   "registrar el retiro de un empleado (--empleado, --fecha del último día, "
                   "--motivo, --justa-causa): lo marca retirado y escribe su liquidación "
                   "definitiva pendiente, con el periodo y el día hasta el que le paga su "
                   "última nómina",
                   "Nomina:Retiro",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::add_employee_option(command, employee_, "el empleado que se retira")->required();
        host::add_date_option(command, date_, "su último día de trabajo, AAAA-MM-DD o DD/MM/AAAA")
            ->required();
        command.add_option("--motivo", reason_, reasons_help())->required();
        command.add_flag(
            "--justa-causa", just_cause_,
            "el despido o la renuncia fue con justa causa (artículos 62 y 63 del CST)");
        command.add_option("--observacion", remark_, "una observación del retiro");
    }

    std::string check() const override {
        std::string why;
        if (!host::iso_date(date_, why)) return "--fecha: " + why;
        return {};
    }

    std::string example() const override {
        return "nomina retire --db empresa.db --empleado L02 --fecha 2027-01-20 --motivo 01";
    }

    int run(host::Session& s) override {
        if (const int refused =
                host::refused_without_rights({data::command_right("retire")}, s.output))
            return refused;
        std::string why;
        if (!host::employee_exists(employee_, why)) return s.output.failure(why);
        const rt::Date day = host::iso_date(date_, why);
        // A second retirement while one is pending is refused, even of the same day: a file
        // imported again is left as it is, a command is an act.
        if (const int refused = refused_while_pending(s)) return refused;
        const import::Layout& layout = *import::layout("retiros");
        std::vector<std::string> names = {"EMPLEADO", "F_RETIRO", "MOT_RETIRO", "JUSTA_CAUSA"};
        // Without --justa-causa the reason's own mark says (a dismissal with just cause).
        std::vector<std::string> values = {employee_, rt::sql_date_text(day), reason_,
                                           just_cause_ ? "S" : ""};
        if (!remark_.empty()) {
            names.emplace_back("OBSERVACION");
            values.push_back(remark_);
        }
        const std::string text = import::csv_line(names, ';') + import::csv_line(values, ';');
        const std::string user = s.options.user.empty() ? "RETIRO" : s.options.user;
        const import::Result r = import::import_text(layout, text, true, user);
        if (!r.held_by.empty()) {
            s.output.error(r.held_by + "; no se registró nada: vuelva a intentarlo cuando termine");
            return 4;
        }
        if (r.refused) {
            s.output.error(
                "otra importación está escribiendo en la base de datos; no se "
                "registró nada: vuelva a intentarlo cuando termine (" +
                r.storage_error + ")");
            return 4;
        }
        if (!r.faults.empty()) {
            for (const import::Fault& f : r.faults)
                s.output.failure("retiro de " + employee_ + ": " + f.message);
            s.output.text() << "El retiro de " << employee_ << " no se registró.\n";
            return 1;
        }
        if (!r.storage_error.empty()) {
            s.output.error("la base de datos no aceptó el retiro y se deshizo entero: " +
                           r.storage_error);
            return 5;
        }
        // The same retirement written meanwhile by another clerk: found as it is, under the
        // import's lock, so never recorded twice.
        if (r.added == 0) {
            if (const int refused = refused_while_pending(s)) return refused;
        }
        return show(s.output.text(), day);
    }

  private:
    // 1, with the header named, when the employee has a settlement pending or postponed.
    int refused_while_pending(host::Session& s) {
        import::PendingSettlement pending;
        if (!import::pending_settlement(employee_, 0, pending))
            return s.output.failure("no se pudieron leer sus liquidaciones: " +
                                    rt::driver_message());
        if (pending.header == 0) return 0;
        return s.output.failure(employee_ + " ya tiene la liquidación definitiva " +
                                std::to_string(pending.header) +
                                (pending.state == "X" ? " aplazada" : " pendiente") +
                                ", del retiro del " + retirement_day_text(pending.retired) +
                                ": no se registró nada (un retiro a la vez; para cambiar su "
                                "último día, importe el retiro del nuevo día con import retiros "
                                "--reemplazar)");
    }

    // The retirement as written: the employee, the reason, the header and his last payroll.
    int show(std::ostream& out, rt::Date day) {
        import::Rows rows;
        if (!import::query("SELECT L.CNS, L.MOT_RETIRO, M.DESCRIPCION, M.TERMINA, L.JUSTA_CAUSA, "
                           "L.PER_PRO_ULP, L.F_ULP, E.APELLIDO, E.NOMBRE, E.TIPO_NOM, E.CLASE_NOM, "
                           "M.JUSTA_CAUSA, L.PER_RELIQUIDAR "
                           "FROM LQE L JOIN EMP E ON E.EMPLEADO = L.EMPLEADO LEFT JOIN MTR M ON "
                           "M.MOT_RETIRO = L.MOT_RETIRO WHERE L.EMPLEADO = " +
                               import::lit(employee_) +
                               " AND L.F_RETIRO = " + import::lit(rt::sql_date_text(day)),
                           rows) ||
            rows.empty()) {
            return 5;
        }
        const std::vector<std::string>& h = rows[0];
        const bool just = with_just_cause(rt::upper(h[11]), rt::upper(h[4]));
        const rt::Date paid_to = rt::date_from_sql_text(h[6]);
        out << "Retiro registrado: " << employee_ << " " << h[7] << " " << h[8] << ", último día "
            << retirement_day_text(day) << ", motivo " << h[1] << " " << h[2]
            << (just ? ", con justa causa" : "") << "\n"
            << "  " << (indemnity_owed(rt::upper(h[3]), just) ? "causa" : "no causa")
            << " indemnización por despido (art. 64 del CST)\n"
            << "  liquidación definitiva " << h[0] << " pendiente: ";
        const std::string period = h[5];
        const std::string named =
            period.size() >= 7
                ? period.substr(0, 4) + "-" + period.substr(4, 2) + "-" + period.substr(6)
                : std::string();
        if (paid_to == day) {
            out << "su última nómina, " << named << ", le paga hasta el "
                << retirement_day_text(day) << "; la liquidación paga sus prestaciones\n";
        } else {
            out << "la liquidación le paga desde el " << retirement_day_text(paid_to + 1)
                << " hasta el " << retirement_day_text(day)
                << (named.empty() ? std::string()
                                  : " (su última nómina pagada, " + named + ", le pagó hasta el " +
                                        retirement_day_text(paid_to) + ")")
                << "\n";
        }
        // The payrolls still open that computed him before this retirement: each is computed
        // again before it closes.
        std::istringstream marks(h[12]);
        for (std::string p; std::getline(marks, p, '|');) {
            if (p.size() < 7) continue;
            const std::string shown = p.substr(0, 4) + "-" + p.substr(4, 2) + "-" + p.substr(6);
            out << "  la nómina " << shown << " lo liquidó antes de este retiro: liquídela de "
                << "nuevo para que le pague hasta su último día (no se cierra hasta entonces)\n";
        }
        return 0;
    }

    std::string employee_, date_, reason_, remark_;
    bool just_cause_ = false;
};

const host::Registration<Retire> registered_commands_retire;

}  // namespace

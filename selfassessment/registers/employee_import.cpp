// The import of employees from a flat file of 143-character lines (IEP): each employee not
// yet registered is added with its pension, health and work-risk affiliations, the line in
// one transaction.
#include <string>

#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/trace.h"
#include "runtime/window.h"
#include "selfassessment/registers/novelty_import.h"

namespace BENO2 {

namespace {

// Used as the right checked by import_employees and as the window's name, so the two have to stay
// the same text.
constexpr const char* kEmployeeImportKey = "Beno2:ImpEMP";
const rt::TextFileDeclaration IEP{143, rt::Clip::Off};

struct Affiliation {
    const char* prefix;
    std::string entity, branch, service;
};

// Pads or cuts the line to 143 characters first, so a short line yields blanks instead of making
// substr throw. Column numbers passed to at() count from 1.
struct IepRecord {
    std::string line;
    explicit IepRecord(std::string l) : line(std::move(l)) { line.resize(143, ' '); }
    std::string at(std::size_t from, std::size_t width) const {
        return line.substr(from - 1, width);
    }
    std::string code() const { return rt::trim(at(1, 12)).substr(0, 12); }
    // Returns an empty date, which tests false, when the digits form no real day: 31042020 gives
    // day 31 in a 30-day month. The month is checked before days_in_month is asked about it.
    rt::Date hired() const {
        const long d = static_cast<long>(rt::to_long(at(64, 2)));
        const long m = static_cast<long>(rt::to_long(at(66, 2)));
        const long y = static_cast<long>(rt::to_long(at(68, 4)));
        if (d < 1 || m < 1 || m > 12 || y < 1 || d > rt::days_in_month(m, y)) return {};
        return rt::make_date(m, d, y);
    }
    // Slot i takes 0 to 2 and starts at column 87, 104 or 121: entity in 2 columns, branch in 12,
    // service in 2. The stride is 17, so column 103 is not read. The third slot ends at 136, just
    // before the code at 137.
    Affiliation affiliation(int i) const {
        static const char* const prefixes[3] = {"IVM", "EGM", "ARP"};
        const std::size_t base = 87 + static_cast<std::size_t>(i) * 17;
        return {prefixes[i], at(base, 2), rt::clip(at(base + 2, 12)), rt::clip(at(base + 14, 2))};
    }
};

// One affiliation of the new employee in EMP's buffer; "" when added or already there,
// else the message of the check that failed. `wrote` false: the database refused it.
std::string affiliate(const IepRecord& r, const Affiliation& a, bool& wrote, long& added) {
    // Set before the checks, so a failed lookup returns its message with wrote still true; a
    // refused ESE.add() is what turns it false and undoes the line.
    wrote = true;
    const std::string entity = rt::clip(a.entity);
    // A blank entity means the line has no affiliation in this slot, which is not reported.
    if (entity.empty()) return {};
    const std::string p = std::string(a.prefix) + " --> ";
    ESS.clear();
    ESS.EMP_SS = entity;
    if (!ESS.get(ESS.ESSLLAVE))
        return p + "No existe la AFP " + a.entity + " para " + EMP.EMPLEADO.clip();
    SUC.clear();
    SUC.SUCURSAL = a.branch;
    if (!SUC.get(SUC.SUCLLAVE))
        return p + "No existe Sucursal " + a.branch + " en empresa " + a.entity;
    SER.clear();
    SER.SERVICIO = a.service;
    if (!SER.get(SER.SERLLAVE)) return p + "No existe Servicio " + a.service;
    // The three codes exist separately by now; this row proves that the entity's branch offers the
    // service.
    ESV.clear();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = a.branch;
    ESV.SERVICIO = a.service;
    if (!ESV.get(ESV.ESVLLAVE))
        return p + "Servicio " + a.service + " No Matriculado en sucursal " + a.branch +
               " de la Empresa " + a.entity;
    ESE.clear();
    ESE.SERVICIO = a.service;
    ESE.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
    // An affiliation already held under this document and service is left as it is and not counted
    // in added.
    if (ESE.get(ESE.ESELLAVE)) return {};
    // The affiliation complete, so that the computation finds it by employee and service.
    ESE.clear();
    ESE.SERVICIO = a.service;
    ESE.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
    ESE.EMPLEADO = EMP.EMPLEADO.str();
    ESE.EMP_SS = entity;
    ESE.SUCURSAL = a.branch;
    ESE.ESTADO = "";
    ESE.F_VIGENCIA = EMP.F_INGRESO;
    // Anything other than S, a blank included, is stored as N.
    ESE.SAL_INT = rt::clip(r.at(85, 1)) == "S" ? "S" : "N";
    // The same code goes to each of the line's three affiliations, not just to ARP.
    ESE.CODIGO_CT = rt::clip(r.at(137, 7));
    wrote = ESE.add();
    if (wrote) ++added;
    return {};
}

// Result of the window's latest import. import_employees returns its own result and does not touch
// this one; the window assigns it.
EmployeeImport last;
const rt::KeptPerRun kept_last(last);

}  // namespace

// Sets ran once the file is open; before that, a missing right or file returns with just a
// message. After that, each line is counted as existing, failed or created, or is listed in
// refused for a missing code or bad date.
EmployeeImport import_employees(const std::string& path) {
    EmployeeImport r;
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kEmployeeImportKey)) {
        r.message = "El usuario " + WEP.USUARIO.clip() + " no tiene derecho a " +
                    kEmployeeImportKey +
                    data::roles_note(WEP.APLICACION.clip(), {kEmployeeImportKey});
        rt::count_failure();
        return r;
    }
    rt::OpenedHere emp(EMP), ese(ESE), ess(ESS), suc(SUC), ser(SER), esv(ESV);
    rt::TextFile& file = rt::thread_text_file(IEP);
    // The file object belongs to the thread and is reused, so an earlier run's file is closed
    // before the name changes.
    file.close();
    file.set_name(path);
    if (!file.open(rt::TextFile::Access::Read)) {
        r.message = "Archivo " + path + " No encontrado";
        return r;
    }
    r.ran = true;
    GLO.TREG = 0;
    const long long estimated = file.size() / 139;
    std::string line;
    while (file.next(line)) {
        ++r.lines;
        GLO.TREG = estimated > 0 ? static_cast<std::int32_t>(r.lines * 100 / estimated) : 0;
        if (rt::Window* w = rt::current_window()) w->Display();
        const IepRecord rec(line);
        const std::string where = "línea " + std::to_string(r.lines) + ": ";
        EMP.clear();
        EMP.EMPLEADO = rec.code();
        // An employee already registered is skipped before validation and not updated, so
        // importing the same file again adds just those still absent.
        if (EMP.get(EMP.EMPLLAVE)) {
            ++r.existing;
            continue;
        }
        const rt::Date hired = rec.hired();
        if (rec.code().empty() || !hired) {
            r.refused.push_back(where + (rec.code().empty()
                                             ? std::string("sin código de empleado")
                                             : "la fecha de ingreso no es una fecha"));
            continue;
        }
        std::vector<std::string> messages;
        long added = 0;
        const bool ok = rt::in_transaction([&] {
            // Cleared inside the body, so a repeated run of it would not double the messages or
            // the count.
            messages.clear();
            added = 0;
            EMP.clear();
            EMP.EMPLEADO = rec.code();
            EMP.APELLIDO = rec.at(13, 25);
            EMP.NOMBRE = rec.at(38, 25);
            EMP.SEXO = rt::clip(rec.at(63, 1));
            EMP.F_INGRESO = hired;
            EMP.F_ANTIGUEDAD = hired;
            // affiliate() reads the document, code and hire date from EMP's buffer, so they are
            // filled before the loop below.
            EMP.DOCTO_IDENT = rt::clip(rec.at(72, 12));
            EMP.CLASE_DOCTO = rt::clip(rec.at(84, 1));
            if (!EMP.add()) return false;
            for (int i = 0; i < 3; ++i) {
                bool wrote = true;
                const std::string m = affiliate(rec, rec.affiliation(i), wrote, added);
                // Rolls back the employee together with the affiliations already added. A failed
                // check merely adds a message, and the employee stays.
                if (!wrote) return false;
                if (!m.empty()) messages.push_back(m);
            }
            return true;
        });
        // The check messages gathered for this line are dropped here, since the employee they
        // speak of was not stored.
        if (!ok) {
            ++r.failed;
            const std::string said = rt::clip(rt::error_text() + " " + rt::driver_message());
            r.refused.push_back(where + "no se pudo escribir (" + said + ")");
            rt::append_trace_line(" EMPLEADOS " + where + said);
            rt::count_failure();
            continue;
        }
        // Counts the employee even if affiliations were rejected, so one created line can add up
        // to three entries to refused.
        ++r.created;
        r.affiliations += added;
        for (const std::string& m : messages) {
            r.refused.push_back(where + m);
            rt::notice(m, "", rt::Icon::None);
        }
    }
    file.close();
    GLO.TREG = 0;
    r.message = "Termino de Importar ";
    if (r.failed > 0) r.message += "(" + std::to_string(r.failed) + " líneas fallaron)";
    return r;
}

// Refers to the stored result itself, so a later import through the window changes what the caller
// sees.
const EmployeeImport& last_employee_import() {
    return last;
}

namespace {

struct ImportWindow : rt::Window {
    weplo::Frame frame;
    std::string path;
    ImportWindow() : rt::Window(kEmployeeImportKey, "Importación de Empleados") {
        add(rt::ControlKind::Prompt, "?Prompt1", "Nombre del Archivo:");
        add(rt::ControlKind::Entry, "?GLO:NOMB_ARH").var = rt::bind_var(path);
        add(rt::ControlKind::Button, "?LookupFile", "...");
        add(rt::ControlKind::Button, "?Importar", "Importar");
        add(rt::ControlKind::Button, "?Salir", "Salir");
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    }
    bool Init() override {
        return frame.open(*this, "QIRNA", kEmployeeImportKey, {"?Importar", "?Salir"});
    }
    void TakeAccepted(rt::Control& c) override {
        // Brings the typed file name into path before a button uses it.
        Update();
        if (c.name == "?LookupFile") {
            choose_import_file(path);
            Display();
        } else if (c.name == "?Importar") {
            last = import_employees(path);
            if (!last.ran) rt::notice(last.message, "", rt::Icon::None);
            Display();
        } else if (c.name == "?Salir") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

void IMPEMP() {
    // Reset on entry, so leaving the window without importing does not show the previous run's
    // result.
    last = {};
    rt::OpenedHere emp(EMP), ese(ESE), ess(ESS), suc(SUC), esv(ESV), ser(SER);
    ImportWindow w;
    w.Run();
}

}  // namespace BENO2

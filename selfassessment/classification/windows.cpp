#include "selfassessment/classification/windows.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/classification/window.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/dtr.h"
#include "data/tables/emp.h"
#include "data/tables/esv.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/ser.h"
#include "runtime/callbyname.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/classification/columns.h"

namespace QIRNA {

namespace {

const std::vector<OfferedClassification> kReportFields{
    {"Area", "", "EMP.AREA"},
    {"Depto", "Departamento", "EMP.DPTO"},
    {"Nomina", "", "EMP.TIPO_NOM,EMP.CLASE_NOM"},
    {"Ccosto", "Centro de Costo", "EMP.CCOSTO"},
    {"Oficio", "", "EMP.OFICIO"},
    {"Relacion Laboral", "", "EMP.REL_LABORAL"},
    {"Relacion Sindical", "", "EMP.REL_SINDICAL"},
    {"Ubicacion", "", "EMP.UBICACION"},
    {"Grupo", "", "EMP.GRUPO"},
    {"Subgrupo", "", "EMP.SUBGRUPO"},
    {"Docto Identidad", "", "EMP.DOCTO_IDENT"},
    {"Empresa Sucursal", "", "AMA.EMP_SS,AMA.SUCURSAL"},
    {"Servicio", "", "AMA.SERVICIO"},
    {"Seccion", "", "EMP.SECCION"},
    {"Sucursal", "", "EMP.SUC_CIA"},
    {"Nivel", "", "EMP.NIVEL"},
    {"ClaseEmpleado", "Clase de Empleado", "EMP.CLASE_EMP"},
    {"Division", "", "EMP.DIVISION"},
    {"SubDivision", "", "EMP.SUBDIVISION"},
    {"Proyecto", "", "EMP.PROYECTO"},
};

const std::vector<OfferedClassification> kEmployeeFields{
    {"Seccion", "", "EMP.SECCION"},
    {"Sucursal", "Sucursal del Empleado", "EMP.SUC_CIA"},
    {"Nomina", "", "EMP.TIPO_NOM,EMP.CLASE_NOM"},
    {"Empleado", "", "EMP.EMPLEADO"},
    {"Area", "", "EMP.AREA"},
    {"Depto", "Departamento", "EMP.DPTO"},
    {"Ccosto", "Centro de Costo", "EMP.CCOSTO"},
    {"Oficio", "", "EMP.OFICIO"},
    {"Ubicacion", "", "EMP.UBICACION"},
    {"Grupo", "", "EMP.GRUPO"},
    {"Subgrupo", "", "EMP.SUBGRUPO"},
    {"Nivel", "", "EMP.NIVEL"},
    {"ClaseEmpleado", "Clase de Empleado", "EMP.CLASE_EMP"},
    {"Division", "", "EMP.DIVISION"},
    {"SubDivision", "", "EMP.SUBDIVISION"},
    {"Proyecto", "", "EMP.PROYECTO"},
};

const std::vector<OfferedClassification> kRecordFields{
    {"Seccion", "", "AMA.SECCION"},     {"Sucursal", "", "AMA.SUC_CIA"},
    {"Area", "", "AMA.AREA"},           {"Departamento", "", "AMA.DPTO"},
    {"Centro Costo", "", "AMA.CCOSTO"}, {"Oficio", "", "AMA.OFICIO"},
    {"Ubicacion", "", "AMA.UBICACION"}, {"Grupo", "", "AMA.GRUPO"},
    {"Subgrupo", "", "AMA.SUBGRUPO"},   {"Nivel", "", "AMA.NIVEL"},
    {"Division", "", "AMA.DIVISION"},   {"SubDivision", "", "AMA.SUBDIVISION"},
    {"Proyecto", "", "AMA.PROYECTO"},
};

// The characters GLO.FILTRADO and GLO.ORDEN hold: a longer text would be cut, and a cut
// condition selects other rows.
constexpr std::size_t kConditionChars = 10039;
constexpr std::size_t kOrderChars = 1024;

// The queue's key: the priority as last accepted, then the classification name (case
// ignored).
bool key_less(const QclEntry& a, const QclEntry& b) {
    if (a.CNS_ORDEN != b.CNS_ORDEN) return a.CNS_ORDEN < b.CNS_ORDEN;
    return rt::compare_text(rt::upper(a.CLASIFICA_COPIA.clip()),
                            rt::upper(b.CLASIFICA_COPIA.clip())) < 0;
}
bool key_greater(const QclEntry& a, const QclEntry& b) {
    return key_less(b, a);
}

bool sorts_descending(ClassificationWindow w) {
    return w != ClassificationWindow::Records;
}

void sort_queue(rt::Queue<QclEntry>& queue, ClassificationWindow w) {
    if (sorts_descending(w))
        queue.sort(key_greater);
    else
        queue.sort(key_less);
}

// The window's fields into an empty queue, each named by its preset, its dimension's prompt
// or its name, and the company's own classification preset to the company's range.
void offer(rt::Queue<QclEntry>& queue, ClassificationWindow w) {
    if (queue.records() > 0) return;
    const bool records = w == ClassificationWindow::Records;
    for (const OfferedClassification& f : offered_classifications(w)) {
        QclEntry q{};
        q.CLASIFICA = f.classification;
        q.CAMPO = f.column;
        q.PROMPT = records ? f.classification : f.prompt;
        q.CLASIFICA_COPIA = f.classification;
        const bool dimension = !VERDTR(f.classification, 0).empty();
        if (q.PROMPT.blank()) q.PROMPT = f.classification;
        if (dimension && !DTR.DFPROMPT.blank()) q.PROMPT = DTR.DFPROMPT.clip();
        if (!records) q.IND_CIA = dimension && DTR.IND_CIA != 0 ? 1 : 0;
        const std::string company = rt::clip(GLO.TRCINDICECIA.str());
        if (!records && !company.empty() && GLO.ACTIVAEMPRESTRUC &&
            rt::upper(company) == rt::upper(rt::clip(f.classification))) {
            q.CNS = 1;
            q.DESDE = GLO.CIA_TRC_D.str();
            q.HASTA = GLO.CIA_TRC_H.str();
            q.CNS_ORDEN = 1;
            q.INDICE_CIA = GLO.TRCINDICECIA.str();
        }
        queue.buffer = q;
        queue.add_sorted(key_less);
    }
    if (sorts_descending(w)) queue.sort(key_greater);
}

const char* window_key(ClassificationWindow w) {
    switch (w) {
        case ClassificationWindow::Report:
            return "Beno2:WinCla";
        case ClassificationWindow::Employees:
            return "Qirna:WinClaEmp";
        case ClassificationWindow::Records:
            break;
    }
    return "Qirna:WinClaAMA";
}

bram::ClassificationListLook list_look(ClassificationWindow w) {
    bram::ClassificationListLook look;
    const bool records = w == ClassificationWindow::Records;
    look.key = window_key(w);
    look.title = w == ClassificationWindow::Report ? "Selección de Campos de Clasificación"
                                                   : "Selección de Campos";
    look.module = "QIRNA";
    look.layout =
        records ? bram::ClassificationLayout::PromptFirst : bram::ClassificationLayout::NameFirst;
    look.unseen_title = "Clasificacion";
    look.continue_text = records ? "Continuar con Informe" : "Continuar";
    return look;
}

struct ClassificationFields : bram::ClassificationListWindow {
    const ClassificationWindow KIND;

    explicit ClassificationFields(ClassificationWindow w)
        : bram::ClassificationListWindow(list_look(w)), KIND(w) {}

    void offer() override { QIRNA::offer(GLO.QCL, KIND); }

    void edit() override {
        if (KIND == ClassificationWindow::Report)
            BENO2::FRMQCL();
        else
            FRMQCLEMP();
        sort_queue(GLO.QCL, KIND);
    }

    void proceed() override {
        Update();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        if (KIND == ClassificationWindow::Report) {
            const auto& e = GLO.QCL.entries();
            if (std::none_of(e.begin(), e.end(), [](const QclEntry& q) { return q.CNS > 0; }))
                rt::notice("No indicó la clasificación", "", rt::Icon::Asterisk);
            close(rt::kRequestCompleted);
            return;
        }
        ClassificationSql sql = classification_sql(GLO.QCL);
        if (KIND == ClassificationWindow::Employees)
            sql.order = sql.order.empty() ? "EMP.APELLIDO" : sql.order + ",EMP.APELLIDO";
        if (rt::first_chars(sql.condition, kConditionChars).size() != sql.condition.size() ||
            rt::first_chars(sql.order, kOrderChars).size() != sql.order.size()) {
            refuse_too_long();
            return;
        }
        GLO.FILTRADO = sql.condition;
        GLO.ORDEN = sql.order;
        close(rt::kRequestCompleted);
    }

    // In the two QIRNA windows a row clicked twice is edited as "Indicar Clasificacion".
    void TakeNewSelection(rt::Control& c) override {
        if (c.name == "?List" && event().kind == rt::Event::DoubleClick &&
            KIND != ClassificationWindow::Report)
            indicate();
    }
};

int run_fields(ClassificationWindow w) {
    ClassificationFields window(w);
    rt::global_response() = window.Run();
    return rt::global_response();
}

// What a typed bound is checked in, and which browse chooses one.
enum class Kind {
    None,
    Payroll,
    Trade,
    Labour,
    Union,
    Structure,
    Document,
    EntityBranch,
    Service,
    Employee
};

bool named(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

constexpr std::initializer_list<const char*> kDimensions = {
    "Area",          "Depto",    "Ccosto",      "Ubicacion", "Grupo",    "Subgrupo", "Nivel",
    "ClaseEmpleado", "Division", "SubDivision", "Proyecto",  "Sucursal", "Seccion"};

// The report's form compares the classification exactly; the employees' form in any case.
Kind kind_of(const std::string& classification, bool report_form) {
    const std::string c = rt::clip(classification);
    if (report_form) {
        if (c == "Nomina") return Kind::Payroll;
        if (c == "Oficio") return Kind::Trade;
        if (c == "Relacion Laboral") return Kind::Labour;
        if (c == "Relacion Sindical") return Kind::Union;
        if (named(c, kDimensions)) return Kind::Structure;
        if (c == "Docto Identidad") return Kind::Document;
        if (c == "Empresa Sucursal") return Kind::EntityBranch;
        if (c == "Servicio") return Kind::Service;
        return Kind::None;
    }
    const std::string u = rt::upper(c);
    if (u == "NOMINA") return Kind::Payroll;
    if (u == "OFICIO") return Kind::Trade;
    if (u == "EMPLEADO") return Kind::Employee;
    for (const char* d : kDimensions)
        if (u == rt::upper(d)) return Kind::Structure;
    return Kind::None;
}

bram::ClassificationFormLook form_look(bool report_form) {
    bram::ClassificationFormLook look;
    look.key = report_form ? "Beno2:FrmQCL" : "Qirna:FrmQclEmp";
    look.title = report_form ? "Asignar Clasificación" : "Asignar Clasificación por Empleado";
    look.module = "QIRNA";
    look.nines_to = !report_form;
    look.sorts_before = key_less;
    return look;
}

struct RangeForm : bram::ClassificationRangeForm {
    const Kind KIND;

    explicit RangeForm(bool report_form)
        : RangeForm(report_form, kind_of(GLO.QCL.buffer.CLASIFICA.str(), report_form)) {}
    RangeForm(bool report_form, Kind k)
        : bram::ClassificationRangeForm(form_look(report_form), k == Kind::Structure), KIND(k) {}

    rt::Table* table() override {
        switch (KIND) {
            case Kind::Payroll:
                return &NOM;
            case Kind::Trade:
                return &OFI;
            case Kind::Labour:
                return &REL;
            case Kind::Union:
                return &RSI;
            case Kind::Document:
            case Kind::Employee:
                return &EMP;
            case Kind::EntityBranch:
                return &ESV;
            case Kind::Service:
                return &SER;
            case Kind::Structure:
            case Kind::None:
                break;
        }
        return nullptr;
    }

    // The typed value in its kind's table.
    bool found(const std::string& value) override {
        switch (KIND) {
            case Kind::Payroll:
                NOM.clear();
                NOM.TIPO_NOM = rt::sub(value, 1, 2);
                NOM.CLASE_NOM = rt::sub(value, 3, 2);
                return NOM.get(NOM.NOMLLAVE);
            case Kind::Trade:
                OFI.clear();
                OFI.OFICIO = value;
                return OFI.get(OFI.OFILLAVE);
            case Kind::Labour:
                REL.clear();
                REL.REL_LABORAL = value;
                return REL.get(REL.RELLLAVE);
            case Kind::Union:
                RSI.clear();
                RSI.REL_SINDICAL = value;
                return RSI.get(RSI.RSILLAVE);
            case Kind::Document:
                EMP.clear();
                EMP.DOCTO_IDENT = value;
                return EMP.get(EMP.EMPLLAVE7);
            case Kind::Employee:
                EMP.clear();
                EMP.EMPLEADO = value;
                return EMP.get(EMP.EMPLLAVE);
            case Kind::EntityBranch: {
                // The entity's code and the branch's written one after the other.
                const bool sent =
                    ESV.send_sql("SELECT * FROM ESV WHERE EMP_SS " + data::concat_operator() +
                                 " SUCURSAL = " + FNSQLFMT(value));
                return sent && ESV.next();
            }
            case Kind::Service:
                SER.clear();
                SER.SERVICIO = value;
                return SER.get(SER.SERLLAVE);
            case Kind::Structure:
            case Kind::None:
                break;
        }
        return true;
    }

    std::string browse_key(bool button) override {
        switch (KIND) {
            case Kind::Payroll:
                return "NOM:SLCNOM";
            case Kind::Trade:
                return "COMUN:BRWOFI";
            case Kind::Labour:
                return "COMUN:BRWREL";
            case Kind::Union:
                return "COMUN:BRWRSI";
            case Kind::Document:
                return button ? "FRN2:SLCEMPI" : "FRN2:SLCEMP";
            case Kind::Employee:
                return "FRN2:SLCEMP";
            case Kind::EntityBranch:
                return "BENO1:BRWESV";
            case Kind::Service:
                return "BENO1:BRWSER";
            case Kind::Structure:
            case Kind::None:
                break;
        }
        return {};
    }

    std::string chosen() override {
        switch (KIND) {
            case Kind::Payroll:
                return NOM.TIPO_NOM.clip() + NOM.CLASE_NOM.clip();
            case Kind::Trade:
                return OFI.OFICIO.clip();
            case Kind::Labour:
                return REL.REL_LABORAL.clip();
            case Kind::Union:
                return RSI.REL_SINDICAL.clip();
            case Kind::Document:
                return EMP.DOCTO_IDENT.clip();
            case Kind::Employee:
                return EMP.EMPLEADO.clip();
            case Kind::EntityBranch:
                return ESV.EMP_SS.clip() + ESV.SUCURSAL.clip();
            case Kind::Service:
                return SER.SERVICIO.clip();
            case Kind::Structure:
            case Kind::None:
                break;
        }
        return {};
    }
};

int run_form(bool report_form) {
    RangeForm form(report_form);
    rt::global_response() = form.Run();
    return rt::global_response();
}

// Entry points the host and other modules call by name.
[[maybe_unused]] const bool exported =
    (rt::register_procedure("BENO2:WINCLA", [] { BENO2::WINCLA(); }),
     rt::register_procedure("QIRNA:WINCLAEMP", [] { WINCLAEMP(); }),
     rt::register_procedure("QIRNA:WINCLAAMA", [] { WINCLAAMA(); }),
     rt::register_procedure("BENO2:FRMQCL", [] { BENO2::FRMQCL(); }),
     rt::register_procedure("QIRNA:FRMQCLEMP", [] { FRMQCLEMP(); }), true);

}  // namespace

const std::vector<OfferedClassification>& offered_classifications(ClassificationWindow w) {
    switch (w) {
        case ClassificationWindow::Report:
            return kReportFields;
        case ClassificationWindow::Employees:
            return kEmployeeFields;
        case ClassificationWindow::Records:
            break;
    }
    return kRecordFields;
}

const OfferedClassification* offered_classification(ClassificationWindow w,
                                                    std::string_view classification) {
    const std::string wanted = rt::upper(rt::clip(classification));
    for (const OfferedClassification& f : offered_classifications(w))
        if (rt::upper(f.classification) == wanted) return &f;
    return nullptr;
}

ClassificationSql classification_sql(const rt::Queue<QclEntry>& queue) {
    ClassificationSql out;
    for (const QclEntry& e : queue.entries()) {
        if (e.CNS <= 0) continue;
        const std::string columns = rt::clip(e.CAMPO.str());
        const std::string column = classification_column(columns);
        if (column.empty()) continue;
        out.order += (out.order.empty() ? "" : ",") + columns;
        out.condition += (out.condition.empty() ? "" : " AND ") + column +
                         " >= " + FNSQLFMT(rt::clip(e.DESDE.str())) + " AND " + column +
                         " <= " + FNSQLFMT(rt::clip(e.HASTA.str()));
    }
    return out;
}

ClassificationScript classification_script(ClassificationWindow w,
                                           const std::vector<ClassificationChoice>& choices) {
    ClassificationScript out;
    const bool report = w == ClassificationWindow::Report;
    out.window_key = window_key(w);
    out.form_key = report ? "Beno2:FrmQCL" : "Qirna:FrmQclEmp";
    // The queue as the window will show it, kept in step with each accepted form.
    rt::Queue<QclEntry> queue = GLO.QCL;
    offer(queue, w);
    long priority = static_cast<long>(choices.size());
    for (const ClassificationChoice& c : choices) {
        const std::string wanted = rt::upper(rt::clip(c.classification));
        long row = 0;
        for (long i = 1; i <= queue.records() && row == 0; ++i)
            if (rt::upper(queue.entry(i).CLASIFICA.clip()) == wanted) row = i;
        if (row == 0) {
            out.unknown.push_back(c.classification);
            continue;
        }
        out.window_acts.push_back(rt::Act::select("?List", row));
        out.window_acts.push_back(rt::Act::press("?Indicar"));
        out.form_acts.push_back(rt::Act::type("?QCL:CNS", std::to_string(priority)));
        out.form_acts.push_back(rt::Act::type("?QCL:DESDE", c.from));
        out.form_acts.push_back(rt::Act::type("?QCL:HASTA", c.to));
        out.form_acts.push_back(rt::Act::press("?Aceptar"));
        QclEntry& e = queue.entry(row);
        e.CNS = e.CNS_ORDEN = static_cast<std::int32_t>(priority);
        e.CLASIFICA_COPIA = std::string(rt::first_chars(e.CLASIFICA.clip(), 20));
        sort_queue(queue, w);
        --priority;
    }
    out.window_acts.push_back(rt::Act::press("?Continuar"));
    return out;
}

std::vector<std::string> classification_browses() {
    return {"NOM:SLCNOM",   "COMUN:BRWOFI", "COMUN:BRWREL", "COMUN:BRWRSI", "XOBE0:BRWDTS",
            "XOBE0:BRWDTX", "FRN2:SLCEMP",  "FRN2:SLCEMPI", "BENO1:BRWESV", "BENO1:BRWSER"};
}

int WINCLAEMP() {
    return run_fields(ClassificationWindow::Employees);
}

int WINCLAAMA() {
    return run_fields(ClassificationWindow::Records);
}

int FRMQCLEMP() {
    return run_form(false);
}

}  // namespace QIRNA

namespace BENO2 {

int WINCLA() {
    return QIRNA::run_fields(QIRNA::ClassificationWindow::Report);
}

int FRMQCL() {
    return QIRNA::run_form(true);
}

}  // namespace BENO2

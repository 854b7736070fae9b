// Rights granted by role: the standard roles of every database, a role given to another
// operating-system user by the administrator, what it lets that user run and what it does
// not (the refusal naming the role that would allow it), and a user who does not
// administer the rights granting nothing.
#include "data/roles.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_roles_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class Roles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Another user of the system opens and writes the database and its side files.
        ::chmod(dir_.path().c_str(), 0777);
    }
    // The command as the user running the tests.
    Outcome nomina(const std::string& args) {
        const Outcome o = testkit::run_command(std::string(NOMINA_BIN) + " --trace " + trace_ +
                                               " --db " + db_ + " " + args);
        open_up();
        return o;
    }
    // The command as the other operating-system user (session user by the same name).
    Outcome other(const std::string& args) {
        const Outcome o = testkit::run_command(
            "setpriv --reuid=" + std::to_string(other_->pw_uid) +
            " --regid=" + std::to_string(other_->pw_gid) + " --clear-groups " + NOMINA_BIN +
            " --trace " + trace_ + " --db " + db_ + " --user " + other_->pw_name + " " + args);
        open_up();
        return o;
    }
    void open_up() {
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
    }
    testkit::TempDir dir_;
    std::string db_ = dir_.file("n.db"), trace_ = dir_.file("trace.txt");
    const struct passwd* other_ = getpwnam("nobody");
};

TEST_F(Roles, TheAdministratorGrantsAccountingToAnotherUserWhoPostsAndExportsButComputesNoPayroll) {
    if (geteuid() != 0 || other_ == nullptr || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root, the user nobody and setpriv to run as another user";
    ASSERT_TRUE(testkit::made_test_file(
        db_, NOMINA_BIN, {"demo", "payroll --anio 2026 --mes 12 --periodo 1"}, trace_))
        << rt::driver_message();
    open_up();
    const std::string who = other_->pw_name;

    // The standard roles, each with what it is for.
    const Outcome roles = nomina("rights --roles");
    ASSERT_EQ(roles.status, 0) << roles.out;
    for (const char* role : {"Rol administrador:", "Rol contabilidad:", "Rol documentos:",
                             "Rol nomina:", "Rol seguridad-social:", "Rol tesoreria:"})
        EXPECT_TRUE(has_roles_test(roles.out, role)) << role << "\n" << roles.out;
    EXPECT_TRUE(has_roles_test(roles.out, "Roles: 6\n")) << roles.out;

    // Before the role the other user is refused, the refusal naming the role to ask for.
    const std::string post = "post --ano-contable 2026 --mes-contable 12";
    const Outcome before = other(post);
    EXPECT_EQ(before.status, 1) << before.out;
    EXPECT_TRUE(
        has_roles_test(before.out, "no tiene derecho a demla:WicContMLQ (rol contabilidad)"))
        << before.out;

    const Outcome grant = nomina("--user " + who + " rights --rol contabilidad");
    ASSERT_EQ(grant.status, 0) << grant.out;
    EXPECT_TRUE(has_roles_test(grant.out, "Rol otorgado a " + who + " en NOMINA: contabilidad"))
        << grant.out;
    const Outcome held = nomina("rights --user " + who);
    ASSERT_EQ(held.status, 0) << held.out;
    EXPECT_TRUE(has_roles_test(held.out, "Por rol:\n  contabilidad (")) << held.out;
    EXPECT_TRUE(has_roles_test(held.out, "Por derecho: ninguno\n")) << held.out;

    // The accountant posts and exports the month.
    const Outcome posted = other(post);
    EXPECT_EQ(posted.status, 0) << posted.out;
    const Outcome exported = other(
        "export --ano-contable 2026 --mes-contable 12 --comprobante NOM --politica CSV "
        "--archivo contabilidad.csv --carpeta " +
        dir_.path());
    EXPECT_EQ(exported.status, 0) << exported.out;
    EXPECT_TRUE(std::filesystem::exists(dir_.file("contabilidad.csv"))) << exported.out;

    // The payroll is not hers: refused, naming the role that gives it, and nothing computed.
    const Outcome payroll = other("payroll --anio 2026 --mes 12 --periodo 2");
    EXPECT_EQ(payroll.status, 1) << payroll.out;
    EXPECT_TRUE(
        has_roles_test(payroll.out, "no tiene derecho a Nomina:LiquidarNomina (rol nomina)"))
        << payroll.out;
    EXPECT_TRUE(has_roles_test(payroll.out, "rights --rol nomina --db ")) << payroll.out;

    // She does not administer the rights: she grants herself nothing, by role or by right.
    for (const char* args :
         {"rights --rol nomina", "rights --rol administrador",
          "rights --grant Nomina:LiquidarNomina", "rights --revocar-rol contabilidad"}) {
        const Outcome r = other(args);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.out;
        EXPECT_TRUE(has_roles_test(r.out, "el usuario del sistema " + who +
                                              " no tiene derecho a administrar los derechos"))
            << args << "\n"
            << r.out;
    }
    EXPECT_EQ(other("payroll --anio 2026 --mes 12 --periodo 2").status, 1);

    // The role taken back, the posting is refused again; an unknown role is bad input.
    const Outcome taken = nomina("--user " + who + " rights --revocar-rol contabilidad");
    ASSERT_EQ(taken.status, 0) << taken.out;
    EXPECT_EQ(other(post).status, 1);
    const Outcome unknown = nomina("--user " + who + " rights --rol contable");
    EXPECT_EQ(unknown.status, 2) << unknown.out;
    EXPECT_TRUE(has_roles_test(unknown.out, "no hay un rol \"contable\"")) << unknown.out;
}

// The demo alone names its administrator (the user who made it, with the administrator's
// role) and gives the same role to the scripts' user NOMINA; a second demo adds nothing.
TEST_F(Roles, TheDemoNamesItsAdministrator) {
    const struct passwd* me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    const Outcome demo = nomina("demo");
    ASSERT_EQ(demo.status, 0) << demo.out;
    EXPECT_TRUE(has_roles_test(demo.out, std::string("Administrador de los derechos de esta base "
                                                     "de datos: ") +
                                             me->pw_name))
        << demo.out;
    EXPECT_TRUE(has_roles_test(demo.out, "rol administrador otorgado a NOMINA")) << demo.out;
    const Outcome list = nomina("rights");
    ASSERT_EQ(list.status, 0) << list.out;
    EXPECT_TRUE(has_roles_test(list.out, std::string(me->pw_name) + "\tNOMINA\tadministrador\n"))
        << list.out;
    EXPECT_TRUE(has_roles_test(list.out, "NOMINA\tNOMINA\tadministrador\n")) << list.out;
    EXPECT_TRUE(has_roles_test(list.out, "Roles otorgados: 2\n")) << list.out;
    const Outcome again = nomina("demo");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_FALSE(has_roles_test(again.out, "Administrador de los derechos")) << again.out;
}

}  // namespace

// Each command that writes asks for its rights, the ones its desk form asks for, and the
// role of its stage gives them: a user with no role is refused naming the rights and that
// role, a user holding the role alone is not refused by rights, on an office's own new
// database of either engine.
class CommandRights : public OfficeCompanyTest {
  protected:
    CommandRights() : OfficeCompanyTest("empresa.db") {}
};

TEST_P(CommandRights, EachCommandsRightIsTheFormsAndItsStagesRoleGivesIt) {
    std::string readme = NOMINA_README;
    const std::string employees =
        readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/EMP.csv";
    const std::string letter = dir_.file("carta.txt");
    {
        std::ofstream out(letter);
        out << "Señor empleado:\n";
    }
    const struct Case {
        const char* words;
        std::string args;
        const char* role;
        int status = 1;  // the refusal's, counted; the accounting export's is bad input
    } cases[] = {
        {"payroll", "payroll --anio 2027 --mes 01 --periodo 1", "nomina"},
        {"close-payroll", "close-payroll --anio 2027 --mes 01 --periodo 1", "nomina"},
        {"settlement", "settlement", "nomina"},
        {"import", "import EMP " + employees + " --validar", "nomina"},
        {"export TIPO", "export EMP " + dir_.file("EMP.csv"), "nomina"},
        {"export", "export --politica CSV --ano-contable 2027 --mes-contable 01", "contabilidad",
         2},
        {"open-year",
         "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000",
         "nomina"},
        {"self-assessment", "self-assessment --anio 2027 --mes 01", "seguridad-social"},
        {"integrated-return", "integrated-return --anio 2027 --mes 01", "seguridad-social"},
        {"pila-review", "pila-review --anio 2027 --mes 01 --linea 1 --archivo " + employees,
         "seguridad-social"},
        {"payments", "payments --anio 2027 --mes 01", "seguridad-social"},
        {"post", "post --anio-contable 2027 --mes-contable 01", "contabilidad"},
        {"post settlements", "post settlements --anio-contable 2027 --mes-contable 01",
         "contabilidad"},
        {"posting-review", "posting-review --anio-contable 2027 --mes-contable 01", "contabilidad"},
        {"accounting", "accounting number --comprobante CE --anio 2027 --mes 01", "contabilidad"},
        {"treasury", "treasury payments --anio 2027 --mes 01 --periodo 1", "tesoreria"},
        {"inventory",
         "inventory movement --articulo DOT-BOTAS --tipo EC --cantidad 2 --fecha 2027-01-15",
         "tesoreria"},
        {"payslip", "payslip --anio 2027 --mes 01 --periodo 1", "documentos"},
        {"certificate", "certificate --empleado E001 --fecha 2027-01-15", "documentos"},
        {"document", "document --plantilla " + letter + " --empleado E001", "documentos"},
        {"export-employees", "export-employees --carpeta " + dir_.file("xml"), "administrador"},
    };
    Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* role : {"nomina", "seguridad-social", "contabilidad", "tesoreria",
                             "documentos", "administrador"}) {
        r = nomina(std::string("rights --usuario con-") + role + " --rol " + role);
        ASSERT_EQ(r.status, 0) << r.out;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const std::vector<const char*>& rights = data::command_rights(c.words);
        ASSERT_FALSE(rights.empty());
        std::string named;
        for (const char* right : rights) named += (named.empty() ? "" : ", ") + std::string(right);
        const Outcome refused = nomina(c.args + " --usuario sin-rol");
        EXPECT_EQ(refused.status, c.status) << refused.out;
        // "no tiene derecho a K (rol R)", or "(roles R, S)" for a right two roles give.
        const std::size_t at = refused.out.find("no tiene derecho a " + named + " (rol");
        ASSERT_NE(at, std::string::npos) << refused.out;
        const std::string note = refused.out.substr(at, refused.out.find(')', at) - at);
        EXPECT_TRUE(has_roles_test(note, c.role)) << refused.out;
        const Outcome held = nomina(c.args + " --usuario con-" + c.role);
        EXPECT_FALSE(has_roles_test(held.out, "no tiene derecho")) << held.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CommandRights, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

// A desk password is set by its owner or by a rights administrator: another system user
// cannot take over the administrator's desk account, but sets his own.
TEST_F(Roles, ADeskPasswordIsSetOnlyByItsOwnerOrARightsAdministrator) {
    if (geteuid() != 0 || other_ == nullptr || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root, the user nobody and setpriv to run as another user";
    ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"init"}, trace_)) << rt::driver_message();
    open_up();
    const Outcome mine = testkit::run_command(std::string(NOMINA_BIN) + " --trace " + trace_ +
                                                  " --db " + db_ + " desk-user --usuario NOMINA",
                                              "clave-del-administrador\n");
    ASSERT_EQ(mine.status, 0) << mine.out;
    open_up();
    auto password_of = [this](const std::string& user) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value("SELECT CLAVE FROM DSU WHERE USUARIO = '" + user + "'", c);
    };
    const std::string before = password_of("NOMINA");
    ASSERT_FALSE(before.empty());
    const std::string as_other = "setpriv --reuid=" + std::to_string(other_->pw_uid) +
                                 " --regid=" + std::to_string(other_->pw_gid) + " --clear-groups " +
                                 NOMINA_BIN + " --trace " + trace_ + " --db " + db_ +
                                 " desk-user --usuario ";
    const Outcome taken = testkit::run_command(as_other + "NOMINA 2>&1", "clave-de-otro\n");
    open_up();
    // Refused (by this rule, or by --usuario naming another user), the password unchanged.
    EXPECT_NE(taken.status, 0) << taken.out;
    EXPECT_TRUE(has_roles_test(taken.out, "no puede fijar la clave del escritorio de NOMINA") ||
                has_roles_test(taken.out, "--usuario"))
        << taken.out;
    EXPECT_EQ(password_of("NOMINA"), before);
    // His own, as the system user of the same name.
    const Outcome own =
        testkit::run_command(as_other + other_->pw_name + " 2>&1", "clave-propia\n");
    open_up();
    EXPECT_EQ(own.status, 0) << own.out;
    EXPECT_FALSE(password_of(other_->pw_name).empty());
}

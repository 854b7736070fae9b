// nomina init: the database with its schema, or an older one brought up to date.
#include <ostream>

#include "data/schema.h"
#include "host/command.h"
#include "host/rights_admin.h"
#include "runtime/trace.h"

namespace {

class Init final : public host::Command {
  public:
    Init()
        : Command({"init",
                   host::Stage::Administration,
                   10,
                   "crear la base de datos con su esquema, o poner al día una base de datos "
                   "anterior conservando sus filas",
                   "Nomina:Init",
                   {host::common_library()}}) {}

    void declare(CLI::App&) override {}

    bool creates_database() const override { return true; }

    int run(host::Session& s) override {
        // The host opened the database and brought its schema up to date.
        s.output.text() << "Base de datos lista: " << rt::mask_passwords(s.options.db) << " ("
                        << data::all_tables().size() << " tablas declaradas)\n";
        // The operating-system user who makes the database administers its rights.
        return host::first_rights_administrator(host::system_user(), s.output);
    }
};

const host::Registration<Init> registered_commands_init;

}  // namespace

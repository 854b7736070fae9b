// Browses over a table: range, filter, locator, sort, pages, select mode, and the update
// buttons with the user's rights.
#include "runtime/browse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/ser.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

struct Browses : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        SER.open();
        const char* rows[][3] = {{"SA", "Salud", "S"},
                                 {"PE", "Pensión", "P"},
                                 {"RP", "Riesgos", "R"},
                                 {"SF", "Solidaridad", "P"},
                                 {"CC", "Caja", "C"}};
        for (const auto& r : rows) {
            SER.clear();
            SER.SERVICIO = r[0];
            SER.DESCRIPCION = r[1];
            SER.TIPO = r[2];
            ASSERT_TRUE(SER.add());
        }
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
};

struct Services : rt::BrowseWindow {
    Services()
        : rt::BrowseWindow("Test:BrwSer", "Servicios", SER, "SELECT * FROM SER", "SERVICIO") {
        columns = {"SERVICIO", "DESCRIPCION"};
    }
    std::vector<std::string> codes() {
        std::vector<std::string> v;
        for (std::size_t i = 1; i <= row_count(); ++i) v.push_back(rt::clip(cell(i, "SERVICIO")));
        return v;
    }
};

using Codes = std::vector<std::string>;

TEST_F(Browses, RangeFilterLocatorSortAndPages) {
    SER.clear();
    SER.TIPO = "P";  // the range: the buffer's type as the browse opens
    rt::global_request() = 0;
    Services b;
    b.range_fields = {"TIPO"};
    d->script("Test:BrwSer", {rt::Act::close()});
    b.Run();
    EXPECT_EQ(b.codes(), (Codes{"PE", "SF"}));

    Services all;
    all.Init();
    EXPECT_EQ(all.codes(), (Codes{"CC", "PE", "RP", "SA", "SF"}));
    EXPECT_EQ(all.locate("R"), 3u);  // step locator: the first at or after "R"
    EXPECT_EQ(all.locate("S"), 4u);
    EXPECT_EQ(all.locate("Z"), 0u);
    EXPECT_EQ(SER.SERVICIO.clip(), "SA");  // the row found is in the buffer
    all.sort_by("DESCRIPCION");
    EXPECT_EQ(all.codes(), (Codes{"CC", "PE", "RP", "SA", "SF"}));
    all.sort_by("TIPO");
    EXPECT_EQ(all.codes().front(), "CC");
    all.sort_by("NO_SUCH; DROP TABLE SER");  // no field of the table: nothing changes
    EXPECT_EQ(all.order(), "TIPO");

    Services paged;
    paged.page_rows = 2;
    paged.Init();
    EXPECT_EQ(paged.row_count(), 2u);
    EXPECT_EQ(paged.whole_view().size(), 5u);  // for the export
    EXPECT_EQ(paged.row_count(), 2u);          // then back

    Services filtered;
    filtered.sql_filter = "SER.TIPO = 'P'";
    filtered.predicate = [] { return SER.SERVICIO.clip() != "SF"; };
    filtered.Init();
    EXPECT_EQ(filtered.codes(), (Codes{"PE"}));
}

TEST_F(Browses, AFilterTheDatabaseRefusesShowsNoRow) {
    Services b;
    b.sql_filter = "SER.NO_COLUMN = 1";
    b.Init();
    EXPECT_EQ(b.row_count(), 0u);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(d->count_of("alto "), 1);
}

TEST_F(Browses, SelectLeavesTheRowInTheBufferOnlyWhenCompleted) {
    SER.clear();
    SER.SERVICIO = "XX";
    rt::global_request() = rt::kSelectRecord;
    {
        Services b;
        d->script("Test:BrwSer", {rt::Act::select("?Browse:1", 2), rt::Act::press("?Select")});
        b.Run();
    }
    EXPECT_EQ(rt::global_response(), rt::kRequestCompleted);
    EXPECT_EQ(SER.SERVICIO.clip(), "PE");

    SER.clear();
    SER.SERVICIO = "XX";
    rt::global_request() = rt::kSelectRecord;
    {
        Services b;
        d->script("Test:BrwSer", {rt::Act::select("?Browse:1", 3), rt::Act::press("?Close")});
        b.Run();
    }
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
    EXPECT_EQ(SER.SERVICIO.clip(), "XX");
}

TEST_F(Browses, TheUpdateButtonsFollowTheRights) {
    struct Case {
        const char* what;
        int sum;
        bool add, change, remove;
        bool insert_shown, change_shown, popup;
    };
    const Case cases[] = {
        {"add only", 1, true, false, false, true, false, false},
        {"view only", 1, false, false, false, false, false, false},
        {"no flag", 0, false, false, false, true, true, true},
        {"all", 3, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::global_request() = 0;
        Services b;
        b.rights_sum = c.sum;
        b.may_add = c.add;
        b.may_change = c.change;
        b.may_delete = c.remove;
        b.Init();
        EXPECT_EQ(!b.control("?Insert")->hidden, c.insert_shown);
        EXPECT_EQ(!b.control("?Change")->hidden, c.change_shown);
        EXPECT_EQ(b.control("?Change")->action, c.change_shown);
        EXPECT_EQ(b.control("?Browse:1")->popup, c.popup);
    }
}

TEST_F(Browses, InsertCallsTheFormWithItsRequestAndReloadsAfterACompletedAnswer) {
    std::vector<int> requests;
    const auto form = [&requests] {
        requests.push_back(rt::global_request());
        if (rt::global_request() == rt::kInsertRecord) {
            SER.clear();
            SER.SERVICIO = "ZZ";
            SER.add();
            rt::global_response() = rt::kRequestCompleted;
        } else {
            rt::global_response() = rt::kRequestCancelled;
        }
    };
    rt::global_request() = 0;
    {
        Services b;
        b.update_procedure = form;
        b.rights_sum = 3;
        b.may_add = b.may_change = b.may_delete = true;
        d->script("Test:BrwSer", {rt::Act::press("?Insert"), rt::Act::select("?Browse:1", 1),
                                  rt::Act::double_click("?Browse:1", 1), rt::Act::close()});
        b.Run();
        EXPECT_EQ(b.codes().back(), "ZZ");
    }
    EXPECT_EQ(requests, (std::vector<int>{rt::kInsertRecord, rt::kChangeRecord}));

    // No flag: the form opens in view mode; a browse opened in view mode starts nothing.
    requests.clear();
    {
        Services b;
        b.update_procedure = form;
        d->script("Test:BrwSer",
                  {rt::Act::select("?Browse:1", 1), rt::Act::press("?Change"), rt::Act::close()});
        b.Run();
    }
    EXPECT_EQ(requests, (std::vector<int>{rt::kViewRecord}));
    requests.clear();
    rt::global_request() = rt::kViewRecord;
    {
        Services b;
        b.update_procedure = form;
        b.rights_sum = 3;
        b.may_add = true;
        d->script("Test:BrwSer", {rt::Act::press("?Insert"), rt::Act::close()});
        b.Run();
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
}

}  // namespace

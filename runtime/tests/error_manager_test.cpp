#include "runtime/error_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/errors.h"
#include "runtime/ui.h"

namespace {

class ErrorManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_ = std::make_shared<rt::ScriptedUi>();
        rt::set_ui(ui_);
    }
    void TearDown() override { rt::set_ui(nullptr); }
    std::shared_ptr<rt::ScriptedUi> ui_;
};

TEST_F(ErrorManagerTest, ReportCountsRemembersAndStopsOnce) {
    rt::ErrorManager errors;
    EXPECT_EQ(errors.reports(), 0);
    const long failures = rt::failure_count();
    errors.report("No se puede abrir EMPLEADOS");
    errors.report("Fallo al leer NOVEDADES");
    EXPECT_EQ(errors.reports(), 2);
    EXPECT_EQ(errors.last(), "Fallo al leer NOVEDADES");
    EXPECT_EQ(rt::failure_count() - failures, 2) << "each report is one failure";
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 2);
    EXPECT_EQ(ui_->events[0].text, "No se puede abrir EMPLEADOS");
    EXPECT_EQ(ui_->events[1].text, "Fallo al leer NOVEDADES");
}

TEST_F(ErrorManagerTest, EndingAtTheStopStillRecordsTheReport) {
    ui_->stop_answer = rt::StopAnswer::End;
    rt::ErrorManager errors;
    EXPECT_THROW(errors.report("No se puede abrir EMPLEADOS"), rt::Halt);
    EXPECT_EQ(errors.reports(), 1);
    EXPECT_EQ(errors.last(), "No se puede abrir EMPLEADOS");
}

}  // namespace

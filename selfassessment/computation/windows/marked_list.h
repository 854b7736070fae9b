// A list of the run whose rows the user marks: the mark column kept only in the list,
// "DesMarcar", "Invertir Marcas", "Procesar Marcados" (the marked rows turned into QLA rows
// and the run called), double click toggling a row's mark, "Salir".
#pragma once

#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/browse.h"

namespace QIRNA {

class MarkedList : public rt::BrowseWindow {
  public:
    MarkedList(std::string key, std::string caption, rt::Table& table, std::string view,
               std::string order, std::vector<std::string> shown);

    weplo::Frame frame;
    std::vector<std::string> secured;  // the controls of the frame's security

    // Before the list shows (after the frame): false, the list does not open.
    virtual bool OpenChecks() { return true; }
    // The marked row `i` (its record in the table's buffer) into QLA; false keeps its mark.
    virtual bool TakeMarked(std::size_t i) = 0;
    // Before and after the walk over the marked rows.
    virtual void BeforeMarked() {}
    // What "Procesar Marcados" does when QLA stays empty.
    virtual void NothingMarked() {}
    // Whether the list empties QLA after the run.
    bool empties_after = true;

    bool marked(std::size_t i) const { return i >= 1 && i <= marks().size() && marks()[i - 1]; }
    void process_marked();

    bool Init() override;
    void TakeAccepted(rt::Control& c) override;
    void TakeNewSelection(rt::Control& c) override;

  protected:
    rt::Table& listed;
};

}  // namespace QIRNA

// Routines of the integrated return whose work comes with a later issue: neutral
// stand-ins, each saying what it will do.
namespace TOSK4 {}  // namespace TOSK4

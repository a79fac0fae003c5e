// The first lines of the headless program for node (larvium-node.js).
//
// A headless run is mostly one long simulation.  Node first runs WebAssembly
// through a quick baseline compiler and optimises each function later, in
// the background; the simulation's main loop is one large function, whose
// optimised code then comes seconds late.  Compiling it optimised at once
// costs about a third of a second at the start and makes the ticks about 40
// per cent faster from the first one.
try {
  require('v8').setFlagsFromString('--no-liftoff');
} catch (e) {
  // An engine without this choice runs as it is.
}

// The last lines of larvium.js.  In the page the program is started by the
// page's script (Larvium(settings)); under node this file hands over to the
// headless build beside it, so that `node larvium.js --headless ...` runs the
// same program as `node larvium-node.js --headless ...`.
if (typeof window == 'undefined' && typeof process == 'object' && typeof require == 'function' &&
    typeof importScripts == 'undefined') {
  require(require('path').join(__dirname, 'larvium-node.js'));
}

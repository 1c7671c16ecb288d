// A surrogate without its partner (a pair split by an edit) is escaped by JSON.stringify as
// "\udXXX", and only then. Such an escape ends a run of backslashes of odd length; in a run of
// even length every backslash is itself escaped. Matching whole runs spares a large document a
// look-behind at every character.
const surrogateEscape = /(\\+)ud[89a-f][0-9a-f]{2}/gi;

// The native side refuses text that is not valid Unicode, and with it the whole message: one
// split pair would keep every later change of the note from being stored. It becomes U+FFFD.
export function mend(json) {
  return json.replace(surrogateEscape, (escape, backslashes) =>
    (backslashes.length % 2 === 1 ? `${backslashes.slice(1)}\\ufffd` : escape));
}

function wellFormed(message) {
  const json = JSON.stringify(message);
  const mended = mend(json);
  return mended === json ? message : JSON.parse(mended);
}

// Every event goes to the native handler; the injected channel script queues messages until
// the channel is up.
function send(message) {
  const handler = window.webkit && window.webkit.messageHandlers
    && window.webkit.messageHandlers.mossleafBridge;
  if (handler) handler.postMessage(message);
}

export function post(type, payload) {
  send(wellFormed({ type, payload }));
}

// Posts a payload that is already mended JSON text. The channel carries it as one string,
// which costs far less to pass on than an object tree, and the native side reads the text as
// it stands.
export function postJson(type, json) {
  send({ type, payload: json });
}

export function postError(error) {
  post('error', { message: String((error && error.message) || error) });
}

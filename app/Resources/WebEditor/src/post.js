// A surrogate without its partner (a pair split by an edit) is escaped by JSON.stringify as
// "\udXXX", and only then. Such an escape ends a run of backslashes of odd length; in a run of
// even length every backslash is itself escaped. Matching whole runs spares a large document a
// look-behind at every character.
const surrogateEscape = /(\\+)ud[89a-f][0-9a-f]{2}/gi;

// The native side refuses text that is not valid Unicode, and with it the whole message: one
// split pair would keep every later change of the note from being stored. It becomes U+FFFD.
function mend(json) {
  return json.replace(surrogateEscape, (escape, backslashes) =>
    (backslashes.length % 2 === 1 ? `${backslashes.slice(1)}\\ufffd` : escape));
}

export function wellFormedJson(value) {
  return mend(JSON.stringify(value));
}

function wellFormed(message) {
  const json = JSON.stringify(message);
  const mended = mend(json);
  return mended === json ? message : JSON.parse(mended);
}

// Every event goes to the native handler; the injected channel script queues messages until
// the channel is up.
export function post(type, payload) {
  const handler = window.webkit && window.webkit.messageHandlers
    && window.webkit.messageHandlers.mossleafBridge;
  if (handler) handler.postMessage(wellFormed({ type, payload }));
}

export function postError(error) {
  post('error', { message: String((error && error.message) || error) });
}

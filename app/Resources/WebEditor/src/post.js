// Every event goes to the native handler; the injected channel script queues messages until
// the channel is up.
export function post(type, payload) {
  const handler = window.webkit && window.webkit.messageHandlers
    && window.webkit.messageHandlers.mossleafBridge;
  if (handler) handler.postMessage({ type, payload });
}

export function postError(error) {
  post('error', { message: String((error && error.message) || error) });
}

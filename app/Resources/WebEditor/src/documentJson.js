import { nodePlainText } from './lines.js';
import { mend } from './post.js';

// A keystroke replaces one top-level block and leaves every other one the same object, so each
// block's JSON and its plain text are encoded once and kept with it: a change of a long note
// costs joining the pieces, not encoding the whole document again.
const encodedBlocks = new WeakMap();

function encodedBlock(node) {
  let encoded = encodedBlocks.get(node);
  if (encoded === undefined) {
    // The text as a JSON string without its quotes.
    const text = mend(JSON.stringify(nodePlainText(node)));
    encoded = { json: mend(JSON.stringify(node.toJSON())), text: text.slice(1, -1) };
    encodedBlocks.set(node, encoded);
  }
  return encoded;
}

// The docChanged payload as JSON text, split surrogate pairs mended.
export function documentJson(doc, load) {
  const json = [];
  const text = [];
  doc.forEach((child) => {
    const encoded = encodedBlock(child);
    json.push(encoded.json);
    text.push(encoded.text);
  });
  return `{"schemaVersion":1,"type":"doc","content":[${json.join(',')}],`
    + `"plainText":"${text.join('\\n')}","load":${JSON.stringify(load)}}`;
}

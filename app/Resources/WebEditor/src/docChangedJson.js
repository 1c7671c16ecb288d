import { leafText } from './lines.js';
import { mend } from './post.js';

function nodePlainText(node) {
  if (node.isText) return node.text;
  if (node.isLeaf) return leafText(node);
  const parts = [];
  node.forEach((child) => parts.push(nodePlainText(child)));
  return parts.join(node.isTextblock ? '' : '\n');
}

// Each top-level block's JSON text and the JSON string body of its plain text, both mended.
// Nodes never change and an edit replaces only the blocks it touches, so a post of a long note
// encodes little more than the edited blocks.
const encodedBlocks = new WeakMap();

function encoded(block) {
  let found = encodedBlocks.get(block);
  if (!found) {
    found = {
      json: mend(JSON.stringify(block.toJSON())),
      text: mend(JSON.stringify(nodePlainText(block))).slice(1, -1),
    };
    encodedBlocks.set(block, found);
  }
  return found;
}

// The docChanged payload as JSON text, exactly as JSON.stringify would write
// { schemaVersion: 1, type: 'doc', content, plainText, load } and then mended.
export function docChangedJson(doc, load) {
  const content = [];
  const text = [];
  doc.forEach((block) => {
    const { json, text: blockText } = encoded(block);
    content.push(json);
    text.push(blockText);
  });
  return `{"schemaVersion":1,"type":"doc","content":[${content.join(',')}],`
    + `"plainText":"${text.join('\\n')}","load":${load}}`;
}

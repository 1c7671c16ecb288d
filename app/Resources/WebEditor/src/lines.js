// Lines as the page counts them: every text block and every block without text is one line,
// and a hard break or a line feed in code starts a new one. The plain text has the same lines,
// so line N of the plain text is line N here.

const cache = new WeakMap();

// The document whose line starts were found last. An edit leaves every top-level block outside
// the edited range untouched, so the next document's starts are that list with the edited blocks
// counted again and the later starts shifted: a keystroke does not recount a long note.
let last = null;

// Pushes the start positions of the lines inside [from, to) of the document.
function collectStarts(doc, from, to, starts) {
  doc.nodesBetween(from, to, (node, pos) => {
    if (node.isTextblock) {
      starts.push(pos + 1);
      node.forEach((child, offset) => {
        const at = pos + 1 + offset;
        if (child.type.name === 'hardBreak') starts.push(at + 1);
        else if (child.isText && node.type.spec.code) {
          for (let i = child.text.indexOf('\n'); i >= 0; i = child.text.indexOf('\n', i + 1)) {
            starts.push(at + i + 1);
          }
        }
      });
      return false;
    }
    if (node.isBlock && node.isLeaf) {
      starts.push(pos);
      return false;
    }
    return true;
  });
}

// The first index of the sorted list whose value is at least `pos`.
function firstAtOrAfter(starts, pos) {
  let low = 0;
  let high = starts.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (starts[middle] < pos) low = middle + 1;
    else high = middle;
  }
  return low;
}

// The boundary between top-level blocks at or before `pos`, and the one at or after it.
function blockStartBefore(doc, pos) {
  return doc.content.findIndex(pos).offset;
}

function blockEndAfter(doc, pos) {
  const { index, offset } = doc.content.findIndex(pos);
  return offset === pos ? pos : offset + doc.child(index).nodeSize;
}

function startsAfterEdit(previous, doc) {
  const start = previous.doc.content.findDiffStart(doc.content);
  if (start === null) return previous.starts;
  const diffEnd = previous.doc.content.findDiffEnd(doc.content);
  const end = diffEnd === null ? doc.content.size : diffEnd.b;
  const from = blockStartBefore(doc, Math.min(start, end));
  const to = blockEndAfter(doc, Math.max(start, end));
  const shift = doc.content.size - previous.doc.content.size;
  const starts = previous.starts.slice(0, firstAtOrAfter(previous.starts, from));
  collectStarts(doc, from, to, starts);
  const rest = previous.starts;
  for (let i = firstAtOrAfter(rest, to - shift); i < rest.length; i += 1) {
    starts.push(rest[i] + shift);
  }
  return starts;
}

// Start positions of every line, in document order.
export function lineStarts(doc) {
  let starts = cache.get(doc);
  if (starts) return starts;
  if (last !== null && last.doc.childCount > 0) starts = startsAfterEdit(last, doc);
  else {
    starts = [];
    collectStarts(doc, 0, doc.content.size, starts);
  }
  if (starts.length === 0) starts.push(0);
  cache.set(doc, starts);
  last = { doc, starts };
  return starts;
}

// 1-based line and column of a position.
export function lineAndColumn(doc, pos) {
  const starts = lineStarts(doc);
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= pos) low = middle;
    else high = middle - 1;
  }
  return { line: low + 1, column: Math.max(0, pos - starts[low]) + 1 };
}

// The text of a leaf that is not text: a hard break starts a new line, anything else has none.
export function leafText(node) {
  return node.type.name === 'hardBreak' ? '\n' : '';
}

// The plain text of a node: text blocks joined by line feeds.
export function nodePlainText(node) {
  if (node.isText) return node.text;
  if (node.isLeaf) return leafText(node);
  const parts = [];
  node.forEach((child) => parts.push(nodePlainText(child)));
  return parts.join(node.isTextblock ? '' : '\n');
}

// Lines as the page counts them: every text block and every block without text is one line,
// and a hard break or a line feed in code starts a new one. The plain text has the same lines,
// so line N of the plain text is line N here.

const cache = new WeakMap();

// Start positions of every line, in document order.
export function lineStarts(doc) {
  let starts = cache.get(doc);
  if (starts) return starts;
  starts = [];
  doc.descendants((node, pos) => {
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
  if (starts.length === 0) starts.push(0);
  cache.set(doc, starts);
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

function nodePlainText(node) {
  if (node.isText) return node.text;
  if (node.isLeaf) return leafText(node);
  const parts = [];
  node.forEach((child) => parts.push(nodePlainText(child)));
  return parts.join(node.isTextblock ? '' : '\n');
}

export function plainText(doc) {
  const parts = [];
  doc.forEach((child) => parts.push(nodePlainText(child)));
  return parts.join('\n');
}

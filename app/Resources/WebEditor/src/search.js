import { TextSelection } from '@tiptap/pm/state';

// Text search over the document for the replace commands. Matches stay inside one text block;
// inline nodes other than text count as one object character so positions map one to one.

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

function blockText(block) {
  let text = '';
  block.forEach((child) => {
    text += child.isText ? child.text : '\ufffc';
  });
  return text;
}

export function findMatches(doc, query, caseSensitive) {
  if (!query) return [];
  const pattern = new RegExp(escapeRegExp(query), caseSensitive ? 'gu' : 'giu');
  const matches = [];
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    const text = blockText(node);
    for (const match of text.matchAll(pattern)) {
      if (match[0].length === 0) continue;
      const from = pos + 1 + match.index;
      matches.push({ from, to: from + match[0].length });
    }
    return false;
  });
  return matches;
}

function replaceRange(tr, match, replacement) {
  if (replacement) tr.insertText(replacement, match.from, match.to);
  else tr.delete(match.from, match.to);
}

// Replaces every match in one undoable step; returns the number replaced.
export function replaceAll(editor, query, replacement, caseSensitive) {
  const matches = findMatches(editor.state.doc, query, caseSensitive);
  if (matches.length === 0) return 0;
  const tr = editor.state.tr;
  for (let i = matches.length - 1; i >= 0; i -= 1) replaceRange(tr, matches[i], replacement);
  editor.view.dispatch(tr.scrollIntoView());
  return matches.length;
}

// The current match is the one that starts at or after the selection (wrapping to the first);
// after replacing it the next match is selected, so repeated calls walk through the document.
export function replaceCurrentMatch(editor, query, replacement, caseSensitive) {
  const { state } = editor;
  const matches = findMatches(state.doc, query, caseSensitive);
  if (matches.length === 0) return 0;
  const start = state.selection.from;
  const current = matches.find((match) => match.from >= start) || matches[0];
  const tr = state.tr;
  replaceRange(tr, current, replacement);
  const next = findMatches(tr.doc, query, caseSensitive);
  const after = tr.mapping.map(current.to);
  const following = next.find((match) => match.from >= after) || next[0];
  if (following) {
    tr.setSelection(TextSelection.create(tr.doc, following.from, following.to));
  }
  editor.view.dispatch(tr.scrollIntoView());
  return 1;
}

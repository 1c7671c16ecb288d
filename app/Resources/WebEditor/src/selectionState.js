import { leafText, lineAndColumn } from './lines.js';

const containerTypes = new Set(['bulletList', 'orderedList', 'taskList', 'blockquote']);

// The innermost list or quote around the selection, else the text block that holds it.
function activeBlockType($from) {
  for (let depth = $from.depth; depth > 0; depth -= 1) {
    const name = $from.node(depth).type.name;
    if (containerTypes.has(name)) return name;
  }
  return $from.parent.type.name;
}

function textAttribute(value) {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

// The complete selection report; optional fields are left out when they do not apply.
export function selectionState(editor) {
  const { state } = editor;
  const { selection, doc, schema } = state;
  const { from, to, empty, $from } = selection;
  const { line, column } = lineAndColumn(doc, selection.head);
  const activeMarks = Object.keys(schema.marks).filter((name) => editor.isActive(name));
  const parent = $from.parent;
  const textStyle = editor.getAttributes('textStyle');
  const result = {
    from,
    to,
    empty,
    line,
    column,
    selectedText: empty ? '' : doc.textBetween(from, to, '\n', leafText),
    activeMarks,
    activeBlockType: activeBlockType($from),
  };
  if (parent.type.name === 'heading') result.headingLevel = parent.attrs.level;
  if (parent.type.name === 'codeBlock') {
    result.codeBlockLanguage = textAttribute(parent.attrs.language);
  }
  if (activeMarks.includes('link')) result.linkHref = textAttribute(editor.getAttributes('link').href);
  result.textColor = textAttribute(textStyle.color);
  result.fontSize = textAttribute(textStyle.fontSize);
  result.fontFamily = textAttribute(textStyle.fontFamily);
  if (activeMarks.includes('highlight')) {
    result.highlightColor = textAttribute(editor.getAttributes('highlight').color);
  }
  return result;
}

export function headings(doc) {
  const list = [];
  doc.descendants((node, pos) => {
    if (node.type.name === 'heading') {
      list.push({ pos, level: node.attrs.level, text: node.textContent });
      return false;
    }
    return !node.isTextblock;
  });
  return list;
}

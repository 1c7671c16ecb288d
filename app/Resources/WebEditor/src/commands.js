import { Fragment, Slice } from '@tiptap/pm/model';
import { Selection } from '@tiptap/pm/state';
import { lineStarts } from './lines.js';
import { replaceAll, replaceCurrentMatch } from './search.js';

function text(args, key) {
  const value = args && args[key];
  return typeof value === 'string' ? value : '';
}

function wholeNumber(args, key) {
  const value = args && args[key];
  return Number.isInteger(value) ? value : null;
}

// One paragraph per line of the text, in the document's JSON form.
function paragraphs(value) {
  return value.split('\n').map((line) =>
    line ? { type: 'paragraph', content: [{ type: 'text', text: line }] } : { type: 'paragraph' });
}

function scrollToPos(editor, pos) {
  const { doc } = editor.state;
  const selection = Selection.near(doc.resolve(Math.min(Math.max(pos, 0), doc.content.size)));
  editor.chain().focus().setTextSelection({ from: selection.from, to: selection.to })
    .scrollIntoView().run();
  const dom = editor.view.domAtPos(selection.from).node;
  const element = dom.nodeType === 1 ? dom : dom.parentElement;
  if (element && element.scrollIntoView) element.scrollIntoView({ block: 'center' });
  return true;
}

function insertBelowSelection(editor, value) {
  const { $to, to } = editor.state.selection;
  const pos = $to.depth > 0 ? $to.after(1) : to;
  return editor.chain().focus().insertContentAt(pos, paragraphs(value)).run();
}

// Lines of the text become paragraphs that continue the text around the selection: its first
// line joins what stands before the selection, its last line what stands after it.
function replaceSelection(editor, value) {
  const { state } = editor;
  const tr = state.tr;
  if (!value) tr.deleteSelection();
  else if (!value.includes('\n') || state.selection.$from.parent.type.spec.code) {
    tr.insertText(value);
  } else {
    const nodes = paragraphs(value).map((json) => state.schema.nodeFromJSON(json));
    tr.replaceSelection(new Slice(Fragment.fromArray(nodes), 1, 1));
  }
  editor.view.dispatch(tr.scrollIntoView());
  editor.commands.focus();
  return true;
}

// An editor command without arguments, run on the focused editor.
const focused = (command) => (e) => e.chain().focus()[command]().run();

// The replace commands take the query, its replacement and whether case matters.
const searchCommand = (replace) => (e, args) =>
  replace(e, text(args, 'query'), text(args, 'replacement'),
    args != null && args.caseSensitive === true);

const commands = {
  toggleBold: focused('toggleBold'),
  toggleItalic: focused('toggleItalic'),
  toggleUnderline: focused('toggleUnderline'),
  toggleStrike: focused('toggleStrike'),
  toggleInlineCode: focused('toggleCode'),
  toggleBulletList: focused('toggleBulletList'),
  toggleOrderedList: focused('toggleOrderedList'),
  toggleTaskList: focused('toggleTaskList'),
  toggleBlockquote: focused('toggleBlockquote'),
  setHorizontalRule: focused('setHorizontalRule'),
  insertDetails: focused('setDetails'),
  undo: focused('undo'),
  redo: focused('redo'),
  setLink: (e, args) => {
    const href = text(args, 'href').trim();
    if (!href) return e.chain().focus().extendMarkRange('link').unsetLink().run();
    return e.chain().focus().extendMarkRange('link').setLink({ href }).run();
  },
  setTextColor: (e, args) => e.chain().focus().setColor(text(args, 'color')).run(),
  unsetTextColor: (e) => e.chain().focus().unsetColor().removeEmptyTextStyle().run(),
  setHighlight: (e, args) => e.chain().focus().setHighlight({ color: text(args, 'color') }).run(),
  unsetHighlight: focused('unsetHighlight'),
  setFontSize: (e, args) => e.chain().focus().setFontSize(text(args, 'size')).run(),
  unsetFontSize: (e) => e.chain().focus().unsetFontSize().removeEmptyTextStyle().run(),
  setFontFamily: (e, args) => e.chain().focus().setFontFamily(text(args, 'family')).run(),
  unsetFontFamily: (e) => e.chain().focus().unsetFontFamily().removeEmptyTextStyle().run(),
  setParagraph: focused('setParagraph'),
  setHeading: (e, args) => {
    const level = wholeNumber(args, 'level');
    if (level === null || level < 1 || level > 6) return false;
    return e.chain().focus().setHeading({ level }).run();
  },
  toggleCodeBlock: (e, args) =>
    e.chain().focus().toggleCodeBlock({ language: text(args, 'language') || null }).run(),
  insertTable: (e, args) => {
    const rows = wholeNumber(args, 'rows') ?? 3;
    const cols = wholeNumber(args, 'cols') ?? 3;
    if (rows < 1 || cols < 1) return false;
    return e.chain().focus().insertTable({ rows, cols, withHeaderRow: true }).run();
  },
  addRowBefore: focused('addRowBefore'),
  addRowAfter: focused('addRowAfter'),
  deleteRow: focused('deleteRow'),
  addColumnBefore: focused('addColumnBefore'),
  addColumnAfter: focused('addColumnAfter'),
  deleteColumn: focused('deleteColumn'),
  mergeCells: focused('mergeCells'),
  splitCell: focused('splitCell'),
  toggleHeaderRow: focused('toggleHeaderRow'),
  deleteTable: focused('deleteTable'),
  scrollToHeading: (e, args) => {
    const pos = wholeNumber(args, 'pos');
    if (pos === null) return false;
    return scrollToPos(e, pos + 1);
  },
  goToLine: (e, args) => {
    const line = wholeNumber(args, 'line');
    if (line === null || line < 1) return false;
    const starts = lineStarts(e.state.doc);
    return scrollToPos(e, starts[Math.min(line, starts.length) - 1]);
  },
  replaceCurrentMatch: searchCommand(replaceCurrentMatch),
  replaceAll: searchCommand(replaceAll),
  replaceSelectionWithText: (e, args) => replaceSelection(e, text(args, 'text')),
  insertTextBelowSelection: (e, args) => insertBelowSelection(e, text(args, 'text')),
  insertTextAtEnd: (e, args) =>
    e.chain().focus().insertContentAt(e.state.doc.content.size, paragraphs(text(args, 'text')))
      .run(),
};

// Whether a command by that name exists; unknown names are the caller's mistake.
export function hasCommand(name) {
  return Object.prototype.hasOwnProperty.call(commands, name);
}

export function runCommand(editor, name, args) {
  return commands[name](editor, args);
}

import { Editor } from '@tiptap/core';
import { Details, DetailsContent, DetailsSummary } from '@tiptap/extension-details';
import Highlight from '@tiptap/extension-highlight';
import Image from '@tiptap/extension-image';
import { TaskItem, TaskList } from '@tiptap/extension-list';
import Subscript from '@tiptap/extension-subscript';
import Superscript from '@tiptap/extension-superscript';
import { TableKit } from '@tiptap/extension-table';
import { TextStyleKit } from '@tiptap/extension-text-style';
import { EditorState } from '@tiptap/pm/state';
import StarterKit from '@tiptap/starter-kit';
import { hasCommand, runCommand } from './commands.js';
import { FileAttachment } from './fileAttachment.js';
import { attachFiles } from './files.js';
import { documentJson } from './documentJson.js';
import { post, postError, postJson } from './post.js';
import { RenderWindowExtension, showWholeDocument } from './renderWindow.js';
import { headings, selectionState } from './selectionState.js';

const root = document.getElementById('editor-root');

const editor = new Editor({
  element: root,
  extensions: [
    StarterKit.configure({
      // A trailing paragraph appended on the first edit would change documents nobody edited.
      trailingNode: false,
      link: { openOnClick: false, autolink: true, defaultProtocol: 'https' },
    }),
    TableKit.configure({ table: { resizable: false } }),
    TaskList,
    TaskItem.configure({ nested: true }),
    TextStyleKit.configure({ backgroundColor: false, lineHeight: false }),
    Highlight.configure({ multicolor: true }),
    Details,
    DetailsSummary,
    DetailsContent,
    Image.configure({ allowBase64: true }),
    Subscript,
    Superscript,
    FileAttachment,
    RenderWindowExtension,
  ],
  content: { type: 'doc', content: [{ type: 'paragraph' }] },
  editorProps: {
    handlePaste: (view, event) =>
      attachFiles(editor, event.clipboardData && event.clipboardData.files),
    handleDrop: (view, event, slice, moved) => {
      if (moved) return false;
      const at = view.posAtCoords({ left: event.clientX, top: event.clientY });
      return attachFiles(editor, event.dataTransfer && event.dataTransfer.files, at && at.pos);
    },
  },
});

// A document that could not be shown must not be edited: anything typed would be saved over
// the note.
let loadFailed = false;
let wantEditable = true;

function applyEditable() {
  editor.setEditable(wantEditable && !loadFailed, false);
}

// docChanged carries the whole document. A small one is posted on the next turn. A larger one
// is posted once typing pauses: each post costs the page and the native side time in proportion
// to the document's size, and nobody reads a change while the next keystroke is on its way. The
// pause is six times what encoding the document cost last time, as it always was, and at least
// 10 ms, so that the frame showing the keystroke goes first. Nothing is lost: a pending change is
// posted before another document is loaded, on blur, when the page hides and when the native
// side takes it.
let changePending = false;
let changeTimer = null;
let changePendingSince = 0;
let lastChangeCost = 0;

// Below this size (positions: about one per character) a change is posted on the next turn.
const smallDocumentSize = 20000;
const shortestPauseMs = 10;
const largestPauseMs = 250;
// While typing goes on, a change is still posted once it has waited this long: until then it
// exists only in this page, and a page whose process ends takes it along. The page runs queued
// input before timers, so the post may slip until the page has caught up with the keys.
const longestWaitMs = 1000;
// A composition in progress is posted once the syllable is committed.
const compositionRetryMs = 50;

function pauseFor(doc) {
  if (doc.content.size < smallDocumentSize) return 0;
  const pause = lastChangeCost < 4 ? 0 : Math.min(largestPauseMs, Math.ceil(lastChangeCost * 6));
  return Math.max(shortestPauseMs, pause);
}

// Headings and selection are reported whole, and only when they differ from the last report.
const lastReports = new Map();

function postChanged(type, payload) {
  postEncodedChange();
  const key = JSON.stringify(payload);
  if (lastReports.get(type) === key) return;
  lastReports.set(type, key);
  post(type, payload);
}

function postHeadings(doc) {
  postChanged('headingsChanged', { headings: headings(doc) });
}

// Changes handed out since the page started, posted or taken; the native side counts the
// same way.
let handedOutChanges = 0;

// The native side's number of the document shown; every change carries it, so a change made
// just before another document replaced this one still reaches the note it belongs to.
let shownLoad = 0;

// The pending change's payload as JSON text, no longer pending, or null when there is none.
function takeChange() {
  if (changeTimer !== null) clearTimeout(changeTimer);
  changeTimer = null;
  if (!changePending) return null;
  changePending = false;
  handedOutChanges += 1;
  const started = performance.now();
  // Encoded once; the channel carries the text as it is.
  const json = documentJson(editor.state.doc, shownLoad);
  lastChangeCost = performance.now() - started;
  return json;
}

// A change the timer has taken and encoded but not posted yet. In a long document encoding and
// posting each take a good part of a frame, so the timer posts on the next turn and a frame can
// go between. Every other report and hand-over posts it first: messages keep the order of the
// changes.
let encodedChange = null;

function postEncodedChange() {
  if (encodedChange === null) return;
  const json = encodedChange;
  encodedChange = null;
  postJson('docChanged', json);
  postHeadings(editor.state.doc);
}

function flushChange() {
  postEncodedChange();
  encodedChange = takeChange();
  postEncodedChange();
}

function scheduleChange(minimumDelay = 0) {
  if (!changePending) {
    changePending = true;
    changePendingSince = performance.now();
  }
  if (changeTimer !== null) clearTimeout(changeTimer);
  const waited = performance.now() - changePendingSince;
  const delay = Math.min(pauseFor(editor.state.doc), longestWaitMs - waited);
  changeTimer = setTimeout(() => {
    changeTimer = null;
    if (editor.view.composing) {
      scheduleChange(compositionRetryMs);
      return;
    }
    postEncodedChange();
    encodedChange = takeChange();
    if (encodedChange !== null) setTimeout(postEncodedChange, 0);
  }, Math.max(delay, minimumDelay, 0));
}

let selectionTimer = null;

function postSelection() {
  selectionTimer = null;
  postChanged('selectionChanged', selectionState(editor));
}

function scheduleSelection() {
  if (selectionTimer === null) selectionTimer = setTimeout(postSelection, 0);
}

editor.on('transaction', ({ transaction }) => {
  if (transaction.docChanged) scheduleChange();
  scheduleSelection();
});
editor.on('blur', flushChange);
window.addEventListener('pagehide', flushChange);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') flushChange();
});

// Links open outside the page, and only when asked for: a click with Ctrl or Meta while
// editing, a plain click while read-only. The native side checks the scheme.
function linkAt(event) {
  const target = event.target instanceof Element ? event.target : null;
  return target ? target.closest('a[href]') : null;
}

root.addEventListener('click', (event) => {
  const link = linkAt(event);
  if (!link) return;
  event.preventDefault();
  if (event.ctrlKey || event.metaKey || !editor.isEditable) {
    post('openExternalLink', { url: link.getAttribute('href') });
  }
}, true);
root.addEventListener('auxclick', (event) => {
  if (linkAt(event)) event.preventDefault();
}, true);

function emptyDocument() {
  return editor.schema.topNodeType.createAndFill();
}

function documentFrom(input) {
  if (input === null || typeof input !== 'object' || !Array.isArray(input.content)) {
    throw new Error('문서 형식이 올바르지 않습니다.');
  }
  if (input.content.length === 0) return emptyDocument();
  const doc = editor.schema.nodeFromJSON({ type: 'doc', content: input.content });
  doc.check();
  return doc;
}

function showDocument(doc) {
  editor.view.updateState(EditorState.create({
    schema: editor.schema,
    doc,
    plugins: editor.state.plugins,
  }));
  applyEditable();
  postHeadings(doc);
  scheduleSelection();
}

function guarded(action) {
  return (...args) => {
    try {
      return action(...args);
    } catch (error) {
      postError(error);
      return undefined;
    }
  };
}

window.MossleafBridge = Object.freeze({
  // Replaces the document and its undo history. null clears the page: the native side could
  // not encode the document and has reported that already. The change pending for the old
  // document is posted first, under the old document's number.
  loadDocument: guarded((input, load) => {
    flushChange();
    if (Number.isSafeInteger(load) && load >= 0) shownLoad = load;
    try {
      const doc = documentFrom(input);
      loadFailed = false;
      showDocument(doc);
    } catch (error) {
      loadFailed = true;
      showDocument(emptyDocument());
      if (input !== null) postError(`문서를 편집기에 표시할 수 없습니다: ${error.message}`);
    }
  }),
  applyCommand: guarded((name, args) => {
    if (!hasCommand(name)) {
      postError(`알 수 없는 편집 명령입니다: ${name}`);
      return false;
    }
    if (loadFailed) return name === 'replaceAll' || name === 'replaceCurrentMatch' ? 0 : false;
    return runCommand(editor, name, args);
  }),
  setTheme: guarded((options) => {
    const isDark = Boolean(options && options.isDark);
    document.documentElement.classList.toggle('dark', isDark);
  }),
  setEditable: guarded((editable) => {
    wantEditable = Boolean(editable);
    if (!wantEditable) flushChange();
    applyEditable();
  }),
  focusEditor: guarded(() => {
    editor.commands.focus();
  }),
  // Lays out every block until the next edit or selection change, so that a search of the
  // rendered page finds text anywhere in the document.
  showWholeDocument: guarded(() => {
    showWholeDocument();
  }),
  // Returns the pending change instead of posting it, as the JSON text docChanged carries (null
  // when there is none), with the number of changes handed out before it: the native side
  // delivers it after those, whichever way it travels.
  takePendingChange: guarded(() => {
    postEncodedChange();
    const changesBefore = handedOutChanges;
    const change = takeChange();
    if (change !== null) postHeadings(editor.state.doc);
    return { changesBefore, change };
  }),
});

post('ready', {});

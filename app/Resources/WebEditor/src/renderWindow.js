import { Extension } from '@tiptap/core';
import { Plugin, PluginKey, Selection, TextSelection } from '@tiptap/pm/state';
import { postError } from './post.js';

// Chromium lays out every block of the focused editable element and, before every frame, reads
// its whole text for the input method: in a note of a megabyte that is some 40 ms a frame, spent
// on blocks nobody sees. So a long editable document renders only the top-level blocks near the
// viewport and the selection; a read-only one (as the export reads it out) is rendered whole.
// The others are display: none, and a margin on the next rendered block (or the editor's bottom
// padding) holds their place at the height they had when last rendered. The DOM, the document
// and the selection stay whole; only layout skips the hidden blocks. Where a held height is a
// little off, scroll anchoring keeps the view still.

// Below this size (positions) or this many top-level blocks every block is rendered.
const windowedSize = 100000;
const windowedBlocks = 200;
// Rendered beyond each edge of the viewport and around the caret, in viewport heights: a page
// key or a fast turn of the wheel stays among rendered blocks, and the window moves on once the
// viewport comes within half of this of its edge.
const reach = 1.5;
const leastReach = 600;
// The gap between two blocks until one has been measured, and a guess at the height of a block
// never rendered, in CSS pixels.
const usualGap = 5;
const lineHeightGuess = 25;
const charactersPerLineGuess = 60;
// A resize rewraps every line; all blocks are measured again once it has settled.
const resizeSettleMs = 200;

const windowKey = new PluginKey('renderWindow');

// Height of a top-level node as last rendered, from its top to the next block's top.
const heights = new WeakMap();

function blockIndex(doc, pos) {
  return Math.min(doc.content.findIndex(pos).index, doc.childCount - 1);
}

// The first and last top-level block of the selection.
function selectedBlocks(doc, selection) {
  return { from: blockIndex(doc, selection.from), to: blockIndex(doc, selection.to) };
}

class RenderWindow {
  constructor(view) {
    this.view = view;
    this.hidden = new WeakSet();
    // What each block element shows now: { hidden, margin }; a block the view drew anew has
    // nothing applied.
    this.applied = new WeakMap();
    this.padding = 0;
    this.windowed = false;
    this.editable = view.editable;
    // Every block stays rendered until the next transaction (the web view's find is running).
    this.whole = false;
    this.gap = usualGap;
    this.frame = 0;
    this.resizeTimer = null;
    this.failed = false;
    this.onScroll = () => this.schedule();
    // The block the reader looked at when the view last settled.
    this.anchor = null;
    this.onResize = () => {
      // A narrower view rewraps the lines above as well; the browser keeps the scroll offset
      // and not what is read, so the view goes back to the block it showed.
      if (this.windowed) this.safely(() => this.keep(this.anchor));
      clearTimeout(this.resizeTimer);
      this.resizeTimer = setTimeout(() => this.safely(() => this.measureWhole()), resizeSettleMs);
    };
    window.addEventListener('scroll', this.onScroll, { passive: true });
    window.addEventListener('resize', this.onResize);
    this.safely(() => this.measureWhole());
  }

  // Leaving blocks out is only ever a saving: a failure is reported, every block is laid out
  // from then on, and the transaction that ran into it goes on to be posted.
  safely(action) {
    if (this.failed) return;
    try {
      action();
    } catch (error) {
      this.failed = true;
      const reason = error && error.message;
      postError(`긴 메모를 나누어 그리지 못해 메모 전체를 그립니다: ${reason}`);
      this.view.domObserver.stopped(() => {
        for (const element of this.view.dom.children) {
          element.removeAttribute('data-offscreen');
          element.style.removeProperty('margin-top');
        }
        this.view.dom.style.removeProperty('padding-bottom');
      });
    }
  }

  applies() {
    const { doc } = this.view.state;
    return !this.whole && this.view.editable
      && doc.content.size >= windowedSize && doc.childCount >= windowedBlocks
      // A widget between the blocks (the gap cursor) would shift every block's place.
      && this.view.dom.childElementCount === doc.childCount;
  }

  update(view, prevState) {
    this.safely(() => this.follow(view, prevState));
  }

  follow(view, prevState) {
    const { state } = view;
    if (windowKey.getState(state) !== windowKey.getState(prevState)
      || view.editable !== this.editable) {
      this.editable = view.editable;
      this.measureWhole();
      return;
    }
    if (state.doc === prevState.doc && state.selection.eq(prevState.selection)) return;
    this.whole = false;
    if (!this.applies()) {
      if (this.windowed) this.showAll();
      return;
    }
    // A selection of its own changes no block.
    if (state.doc !== prevState.doc) this.write();
    // The selected blocks must be laid out before the view scrolls to them, and before the
    // browser edits them in place (the input method replaces a selection itself).
    const { doc, selection } = state;
    const { from, to } = selectedBlocks(doc, selection);
    let selectionHidden = false;
    for (let i = from; i <= to && !selectionHidden; i += 1) {
      selectionHidden = this.hidden.has(doc.child(i));
    }
    if (selectionHidden) this.place(true);
    else this.schedule();
  }

  // The view hands the browser a new selection before plugin views hear of it, and a selection
  // placed in a block that is not laid out makes the browser walk every hidden character to the
  // nearest one that is. So the blocks about to be selected are laid out while the view still
  // shows the old document.
  revealSelection(tr, state) {
    this.safely(() => this.reveal(tr, state));
  }

  reveal(tr, state) {
    if (!this.windowed || this.view.state.doc !== tr.before) return;
    const back = tr.mapping.invert();
    const from = blockIndex(tr.before, back.map(state.selection.from, -1));
    const to = blockIndex(tr.before, back.map(state.selection.to, 1));
    let revealed = false;
    for (let i = from; i <= to; i += 1) {
      if (this.hidden.delete(tr.before.child(i))) revealed = true;
    }
    if (revealed) this.write();
  }

  destroy() {
    window.removeEventListener('scroll', this.onScroll);
    window.removeEventListener('resize', this.onResize);
    cancelAnimationFrame(this.frame);
    clearTimeout(this.resizeTimer);
  }

  // Renders every block until the next transaction, for a search of the rendered page.
  showWhole() {
    this.whole = true;
    this.safely(() => this.showAll());
  }

  showAll() {
    this.hidden = new WeakSet();
    const changes = [];
    for (const element of this.view.dom.children) {
      const applied = this.applied.get(element);
      if (applied !== undefined && (applied.hidden || applied.margin > 0)) {
        changes.push({ element, hidden: false, margin: 0 });
      }
    }
    this.mark(changes, 0);
    this.windowed = false;
  }

  measureWhole() {
    this.showAll();
    if (this.applies()) this.place(true);
  }

  schedule() {
    if (this.frame === 0) {
      this.frame = requestAnimationFrame(() => {
        this.frame = 0;
        this.safely(() => {
          if (this.applies()) this.place(false);
        });
      });
    }
  }

  // Measures the rendered blocks and returns every block's top in page coordinates: rendered
  // blocks where layout put them, hidden ones after them at their held heights.
  measure() {
    const { doc } = this.view.state;
    const blocks = this.view.dom.children;
    const count = doc.childCount;
    const tops = new Float64Array(count);
    const rendered = new Uint8Array(count);
    const scrollY = window.scrollY;
    let previous = null;
    for (let i = 0; i < count; i += 1) {
      const node = doc.child(i);
      const applied = this.applied.get(blocks[i]);
      if (applied !== undefined && applied.hidden) {
        previous = null;
        continue;
      }
      const rect = blocks[i].getBoundingClientRect();
      tops[i] = rect.top + scrollY;
      rendered[i] = 1;
      if (previous !== null) {
        const distance = tops[i] - tops[i - 1];
        this.gap = distance - previous.height;
        heights.set(previous.node, distance);
      }
      heights.set(node, rect.height + this.gap);
      previous = { node, height: rect.height };
    }
    // With no block rendered the first one starts where the editor does.
    let start = rendered.indexOf(1);
    if (start < 0) {
      start = 0;
      tops[0] = this.view.dom.getBoundingClientRect().top + scrollY;
    }
    for (let i = start - 1; i >= 0; i -= 1) tops[i] = tops[i + 1] - this.heightOf(doc.child(i));
    for (let i = start + 1; i < count; i += 1) {
      if (!rendered[i]) tops[i] = tops[i - 1] + this.heightOf(doc.child(i - 1));
    }
    return { tops, rendered };
  }

  heightOf(node) {
    const height = heights.get(node);
    if (height !== undefined) return height;
    const lines = Math.max(1, Math.ceil(node.textContent.length / charactersPerLineGuess));
    return lines * lineHeightGuess + this.gap;
  }

  // Moves the window to the viewport and the selection when they come near its edge, or always
  // when `force` is set, and notes the block the reader looks at.
  place(force) {
    this.placeWindow(force);
    this.anchor = this.viewAnchor();
  }

  placeWindow(force) {
    const { doc, selection } = this.view.state;
    const count = doc.childCount;
    const { tops, rendered } = this.measure();
    const viewport = window.innerHeight || document.documentElement.clientHeight;
    const margin = Math.max(reach * viewport, leastReach);
    const scrollY = window.scrollY;
    const head = blockIndex(doc, selection.head);
    const selected = selectedBlocks(doc, selection);
    const headTop = tops[head];
    const wanted = (i, within) => {
      const top = tops[i];
      const bottom = i + 1 < count ? tops[i + 1] : top + this.heightOf(doc.child(i));
      return (i >= selected.from && i <= selected.to)
        || (bottom >= scrollY - within && top <= scrollY + viewport + within)
        || (bottom >= headTop - within && top <= headTop + within);
    };
    if (!force) {
      let settled = true;
      let renderedCount = 0;
      let wantedCount = 0;
      for (let i = 0; i < count && settled; i += 1) {
        if (rendered[i]) renderedCount += 1;
        if (wanted(i, margin)) wantedCount += 1;
        if (!rendered[i] && wanted(i, margin / 2)) settled = false;
      }
      // Blocks an edit rendered far away are hidden again too.
      if (settled && renderedCount <= 2 * wantedCount) return;
    }
    const hidden = new WeakSet();
    for (let i = 0; i < count; i += 1) {
      if (!wanted(i, margin)) hidden.add(doc.child(i));
    }
    this.hidden = hidden;
    this.write();
  }

  // Applies the hidden set to the current document: each run of hidden blocks leaves layout and
  // the margin of the block after it, or the editor's padding at the end, takes its height. The
  // marks are attributes and inline styles on the blocks' own elements, which the view neither
  // reads as an edit (its observer is paused) nor keeps when it draws a block anew; a rule by
  // position among the blocks would make every block added or removed restyle all after it.
  write() {
    const { doc } = this.view.state;
    const blocks = this.view.dom.children;
    const changes = [];
    let runHeight = 0;
    let windowed = false;
    for (let i = 0; i < doc.childCount; i += 1) {
      const node = doc.child(i);
      const hidden = this.hidden.has(node);
      let margin = 0;
      if (hidden) {
        runHeight += runHeight === 0 ? this.gap + this.heightOf(node) : this.heightOf(node);
        windowed = true;
      } else if (runHeight > 0) {
        margin = Math.round(runHeight);
        runHeight = 0;
      }
      const element = blocks[i];
      const applied = this.applied.get(element);
      if (applied === undefined ? hidden || margin > 0
        : applied.hidden !== hidden || applied.margin !== margin) {
        changes.push({ element, hidden, margin });
      }
    }
    this.mark(changes, Math.round(runHeight));
    this.windowed = windowed;
  }

  // The block under the upper part of the view and where it stands, or null when none is.
  viewAnchor() {
    const { left, width } = this.view.dom.getBoundingClientRect();
    for (const y of [window.innerHeight / 3, window.innerHeight / 2, 1]) {
      let element = document.elementFromPoint(left + width / 2, y);
      while (element !== null && element.parentElement !== this.view.dom) {
        element = element.parentElement;
      }
      if (element !== null) return { element, top: element.getBoundingClientRect().top };
    }
    return null;
  }

  keep(anchor) {
    if (anchor === null || !anchor.element.isConnected) return;
    const moved = anchor.element.getBoundingClientRect().top - anchor.top;
    if (Math.abs(moved) >= 1) window.scrollBy(0, moved);
  }

  // Changing the editor's padding turns the browser's scroll anchoring off for that layout, and
  // held heights differ from the real ones after a resize: the block the reader looks at is kept
  // in its place by hand.
  mark(changes, padding) {
    if (changes.length === 0 && padding === this.padding) return;
    const anchor = this.viewAnchor();
    this.view.domObserver.stopped(() => {
      for (const { element, hidden, margin } of changes) {
        element.toggleAttribute('data-offscreen', hidden);
        if (margin > 0) element.style.setProperty('margin-top', `${margin}px`, 'important');
        else element.style.removeProperty('margin-top');
        if (element.getAttribute('style') === '') element.removeAttribute('style');
        this.applied.set(element, { hidden, margin });
      }
      if (padding !== this.padding) {
        const { style } = this.view.dom;
        if (padding > 0) style.setProperty('padding-bottom', `${padding}px`, 'important');
        else style.removeProperty('padding-bottom');
        this.padding = padding;
      }
    });
    this.keep(anchor);
  }
}

// Ctrl+Home and Ctrl+End go to the document's ends, not to the ends of what is rendered.
function toEnd(editor, atEnd, extend) {
  const { state, view } = editor;
  const end = atEnd ? Selection.atEnd(state.doc) : Selection.atStart(state.doc);
  const selection = extend ? TextSelection.between(state.selection.$anchor, end.$head) : end;
  view.dispatch(state.tr.setSelection(selection).scrollIntoView());
  return true;
}

let renderWindow = null;

export const RenderWindowExtension = Extension.create({
  name: 'renderWindow',
  addKeyboardShortcuts() {
    return {
      'Mod-Home': () => toEnd(this.editor, false, false),
      'Mod-End': () => toEnd(this.editor, true, false),
      'Shift-Mod-Home': () => toEnd(this.editor, false, true),
      'Shift-Mod-End': () => toEnd(this.editor, true, true),
    };
  },
  addProseMirrorPlugins() {
    return [new Plugin({
      key: windowKey,
      // A new object for every new editor state: a loaded document is measured whole.
      state: {
        init: () => ({}),
        apply: (tr, value, oldState, newState) => {
          if (renderWindow !== null && renderWindow.view.state === oldState) {
            renderWindow.revealSelection(tr, newState);
          }
          return value;
        },
      },
      view: (view) => {
        renderWindow = new RenderWindow(view);
        return renderWindow;
      },
    })];
  },
});

export function showWholeDocument() {
  if (renderWindow !== null) renderWindow.showWhole();
}

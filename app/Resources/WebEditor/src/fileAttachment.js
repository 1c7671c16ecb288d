import { Node, mergeAttributes } from '@tiptap/core';
import { post } from './post.js';

function label(node) {
  return node.attrs.fileName || '첨부파일';
}

// A file stored beside the database; the page keeps only its identifier and name and asks the
// native side to open it.
export const FileAttachment = Node.create({
  name: 'fileAttachment',
  group: 'block',
  atom: true,
  selectable: true,
  draggable: true,

  addAttributes() {
    const dataAttribute = (name, htmlName) => ({
      default: null,
      parseHTML: (element) => element.getAttribute(htmlName),
      renderHTML: (attributes) => (attributes[name] ? { [htmlName]: attributes[name] } : {}),
    });
    return {
      attachmentId: dataAttribute('attachmentId', 'data-attachment-id'),
      fileName: dataAttribute('fileName', 'data-file-name'),
      mimeType: dataAttribute('mimeType', 'data-mime-type'),
    };
  },

  parseHTML() {
    return [{ tag: 'div[data-type="fileAttachment"]' }];
  },

  renderHTML({ node, HTMLAttributes }) {
    return [
      'div',
      mergeAttributes(HTMLAttributes, { 'data-type': 'fileAttachment', class: 'file-attachment' }),
      label(node),
    ];
  },

  addNodeView() {
    return ({ node }) => {
      const dom = document.createElement('div');
      dom.className = 'file-attachment';
      dom.setAttribute('data-type', 'fileAttachment');
      dom.contentEditable = 'false';
      dom.textContent = label(node);
      dom.title = node.attrs.fileName || '';
      dom.addEventListener('dblclick', (event) => {
        event.preventDefault();
        if (node.attrs.attachmentId && node.attrs.fileName) {
          post('openAttachment', {
            attachmentId: String(node.attrs.attachmentId),
            fileName: String(node.attrs.fileName),
          });
        }
      });
      return { dom };
    };
  },
});

import { post, postError } from './post.js';

function readAsDataUrl(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

async function insertFile(editor, file, pos) {
  const dataUrl = await readAsDataUrl(file);
  let node;
  if (file.type.startsWith('image/')) {
    node = { type: 'image', attrs: { src: dataUrl, alt: file.name } };
  } else {
    const attachmentId = crypto.randomUUID();
    const mimeType = file.type || 'application/octet-stream';
    post('saveAttachment', {
      attachmentId,
      fileName: file.name,
      mimeType,
      base64Data: dataUrl.slice(dataUrl.indexOf(',') + 1),
    });
    node = { type: 'fileAttachment', attrs: { attachmentId, fileName: file.name, mimeType } };
  }
  const at = pos ?? editor.state.selection.to;
  editor.chain().focus().insertContentAt(Math.min(at, editor.state.doc.content.size), node).run();
}

// Images are kept inside the document; other files are stored by the native side and the
// document keeps a reference to them.
export function attachFiles(editor, files, pos) {
  if (!files || files.length === 0 || !editor.isEditable) return false;
  const list = Array.from(files);
  (async () => {
    for (const file of list) await insertFile(editor, file, pos);
  })().catch(postError);
  return true;
}

/**
 * Ctrl+Z, or Cmd+Z, anywhere in the window undoes the newest change, whatever Shift says; never while the
 * key goes to a field. In a text field it takes back the field's own typing (with Shift, brings it back):
 * WebKitGTK binds no key to its editing undo and leaves that to the program that shows the page. Other
 * fields (a list, a box to tick) have no typing to take back, and the key does nothing there.
 */
import { useEffect } from 'react';

const textInputTypes = new Set(['text', 'search', 'url', 'tel', 'email', 'password', 'number']);

function isTextField(target: EventTarget | null): boolean {
  return (
    (target instanceof HTMLInputElement && textInputTypes.has(target.type)) ||
    target instanceof HTMLTextAreaElement ||
    (target instanceof HTMLElement && target.isContentEditable)
  );
}

function isField(target: EventTarget | null): boolean {
  return isTextField(target) || target instanceof HTMLInputElement || target instanceof HTMLSelectElement;
}

/**
 * WebKit keeps one history of typing for the whole page: a step it takes back in another field (one typed
 * in before, perhaps out of sight) moves the focus there, and is put back at once, the focus with it.
 */
function undoTyping(field: HTMLElement, redo: boolean): void {
  document.execCommand(redo ? 'redo' : 'undo');
  if (document.activeElement === field) return;
  document.execCommand(redo ? 'undo' : 'redo');
  field.focus();
}

function isUndoChord(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'z';
}

export function useUndoShortcut(undoLast: () => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || !isUndoChord(event)) return;
      if (isTextField(event.target)) {
        event.preventDefault();
        undoTyping(event.target as HTMLElement, event.shiftKey);
        return;
      }
      if (isField(event.target)) return;
      event.preventDefault();
      undoLast();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [undoLast]);
}

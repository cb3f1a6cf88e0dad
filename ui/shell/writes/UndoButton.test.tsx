import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { makePlan } from '../../engine/plan/fixtures';
import { commands } from '../../platform/commands';
import { useAppData } from '../data/useAppData';
import { installFakeCore } from '../../testing/fakeCore';
import { UndoButton } from './UndoButton';
import { usePlanEditing } from './usePlanEditing';
import { useUndoShortcut } from './useUndoShortcut';

afterEach(() => vi.unstubAllGlobals());

/** A page with the Undo button, the shortcut, a way to change the commute and fields to type in. */
function Page() {
  const [, setError] = useState('');
  const store = useAppData(commands, setError);
  const editing = usePlanEditing(store, commands, setError);
  useUndoShortcut(editing.undoLast);
  const km = store.data.plan?.commute.kmPerWeek;
  return (
    <div>
      <UndoButton undoStack={editing.undoStack} onUndo={() => void editing.undoLast()} />
      <button type="button" onClick={() => void editing.actions.setCommuteKm((km ?? 0) + 1)}>
        commute {km ?? '…'}
      </button>
      <input aria-label="text" />
      <textarea aria-label="notes" />
      <select aria-label="list">
        <option>a</option>
      </select>
    </div>
  );
}

async function renderPage() {
  const core = installFakeCore({ plan: makePlan({ commute: { kmPerWeek: 40, exceptions: {} } }) });
  render(<Page />);
  await screen.findByText('commute 40');
  return core;
}

const undoButton = () => screen.getByRole('button', { name: /^Undo/ });

describe('Undo', () => {
  it('shows the stack size and the newest change, and undoes it', async () => {
    const core = await renderPage();
    expect(undoButton()).toHaveProperty('disabled', true);
    expect(undoButton().title).toBe('Nothing to undo');
    fireEvent.click(screen.getByText('commute 40'));
    fireEvent.click(await screen.findByText('commute 41'));
    await screen.findByText('commute 42');
    expect(undoButton().textContent).toBe('Undo (2)');
    expect(undoButton().title).toBe('Undo: commute 41 → 42 km/week (Ctrl+Z)');
    fireEvent.click(undoButton());
    await screen.findByText('commute 41');
    await waitFor(() => expect(core.state.plan.commute.kmPerWeek).toBe(41));
    expect(undoButton().textContent).toBe('Undo (1)');
  });

  it.each([
    ['Ctrl+Z', { ctrlKey: true, key: 'z' }],
    ['Cmd+Z', { metaKey: true, key: 'z' }],
    ['Ctrl+Shift+Z', { ctrlKey: true, shiftKey: true, key: 'Z' }],
  ])('%s anywhere outside a field undoes and takes the key', async (_name, keys) => {
    await renderPage();
    fireEvent.click(screen.getByText('commute 40'));
    await screen.findByText('commute 41');
    const event = new KeyboardEvent('keydown', { ...keys, bubbles: true, cancelable: true });
    act(() => {
      document.body.dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(true);
    await screen.findByText('commute 40');
  });

  it.each([
    ['text', 'Ctrl+Z', false, ['undo']],
    ['notes', 'Ctrl+Z', false, ['undo']],
    ['text', 'Ctrl+Shift+Z', true, ['redo']],
    ['list', 'Ctrl+Z', false, []],
  ])('in the %s field, %s takes back its own typing, never a change', async (field, _chord, shiftKey, editing) => {
    const execCommand = vi.fn(() => true);
    // jsdom has no editing commands: the page's document gets one for the test.
    Object.defineProperty(document, 'execCommand', { value: execCommand, configurable: true });
    onTestFinished(() => void Reflect.deleteProperty(document, 'execCommand'));
    await renderPage();
    fireEvent.click(screen.getByText('commute 40'));
    await screen.findByText('commute 41');
    const target = screen.getByLabelText(field);
    target.focus();
    const event = new KeyboardEvent('keydown', { ctrlKey: true, shiftKey, key: shiftKey ? 'Z' : 'z', bubbles: true, cancelable: true });
    act(() => {
      target.dispatchEvent(event);
    });
    expect(execCommand.mock.calls).toEqual(editing.map((command) => [command]));
    expect(event.defaultPrevented).toBe(editing.length > 0);
    expect(screen.getByText('commute 41')).toBeTruthy();
    expect(undoButton().textContent).toBe('Undo (1)');
  });

  it('puts back a step of typing that belonged to another field, and keeps the focus where the key was pressed', async () => {
    await renderPage();
    const notes = screen.getByLabelText('notes');
    // WebKit's undo of the text field's earlier typing moves the focus to it; its redo puts the typing back.
    const execCommand = vi.fn((command: string) => {
      if (command === 'undo') screen.getByLabelText('text').focus();
      return true;
    });
    Object.defineProperty(document, 'execCommand', { value: execCommand, configurable: true });
    onTestFinished(() => void Reflect.deleteProperty(document, 'execCommand'));
    notes.focus();
    act(() => {
      notes.dispatchEvent(new KeyboardEvent('keydown', { ctrlKey: true, key: 'z', bubbles: true, cancelable: true }));
    });
    expect(execCommand.mock.calls).toEqual([['undo'], ['redo']]);
    expect(document.activeElement).toBe(notes);
  });
});

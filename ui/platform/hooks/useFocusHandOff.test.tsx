import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { useFocusHandOff } from './useFocusHandOff';

/** A press that disables its own button while it runs, then either keeps it (a failure) or takes it away. */
function Saver({ outcome }: { outcome: 'kept' | 'removed' }) {
  const [state, setState] = useState<'idle' | 'running' | 'done'>('idle');
  const handOff = useFocusHandOff();
  const press = () => {
    handOff(() => document.querySelector<HTMLElement>(state === 'done' ? '#after' : '#save') ?? document.querySelector<HTMLElement>('#after'));
    setState('running');
  };
  return (
    <div>
      <button type="button" id="elsewhere">
        Elsewhere
      </button>
      {!(outcome === 'removed' && state === 'done') && (
        <button type="button" id="save" disabled={state === 'running'} onClick={press}>
          Save
        </button>
      )}
      <button type="button" id="finish" onClick={() => setState(outcome === 'kept' ? 'idle' : 'done')}>
        Finish
      </button>
      <button type="button" id="after">
        After
      </button>
    </div>
  );
}

describe('useFocusHandOff', () => {
  it.each([
    ['an enabled-again control takes the focus back', 'kept', 'save'],
    ['a control taken away hands it on to the target', 'removed', 'after'],
  ] as const)('%s', async (_, outcome, expected) => {
    render(<Saver outcome={outcome} />);
    const user = userEvent.setup();
    screen.getByText('Save').focus();
    await user.keyboard('{Enter}');
    // Disabled with the focus still on it: nothing is focused yet, the target waits to be enabled.
    expect((screen.getByText('Save') as HTMLButtonElement).disabled).toBe(true);
    act(() => screen.getByText('Finish').dispatchEvent(new MouseEvent('click', { bubbles: true })));
    expect(document.activeElement?.id).toBe(expected);
  });

  it('leaves a focus the person moved elsewhere meanwhile', async () => {
    render(<Saver outcome="removed" />);
    const user = userEvent.setup();
    screen.getByText('Save').focus();
    await user.keyboard('{Enter}');
    act(() => screen.getByText('Elsewhere').focus());
    act(() => screen.getByText('Finish').dispatchEvent(new MouseEvent('click', { bubbles: true })));
    expect(document.activeElement?.id).toBe('elsewhere');
  });
});

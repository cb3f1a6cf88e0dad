import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeCore } from '../../testing/fakeCore';
import { SupportButton } from './SupportButton';
import { SupportCard } from './SupportCard';

afterEach(() => vi.unstubAllGlobals());

describe('SupportCard', () => {
  it('writes the corner button setting and opens the support page', async () => {
    const core = installFakeCore();
    core.answerWith('shell/opener/open', () => null);
    const onSaved = vi.fn();
    render(<SupportCard settings={{}} onSaved={onSaved} />);
    const box = screen.getByRole('checkbox', { name: 'Show the Support button in the corner' }) as HTMLInputElement;
    expect(box.checked).toBe(true);
    fireEvent.click(box);
    await waitFor(() => expect(onSaved).toHaveBeenCalledOnce());
    expect(core.state.settings.support_button).toBe('0');
    expect(screen.getByText('Opens https://paceloom.app/support in your browser.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Support Paceloom…' }));
    await waitFor(() => expect(core.calls.at(-1)).toEqual({ command: 'shell/opener/open', args: { url: 'https://paceloom.app/support' } }));
  });

  it('says under the box that a refused write was not saved', async () => {
    const core = installFakeCore();
    core.fail('set_setting', 'the store is read-only');
    const onSaved = vi.fn();
    render(<SupportCard settings={{}} onSaved={onSaved} />);
    const box = screen.getByRole('checkbox', { name: 'Show the Support button in the corner' });
    fireEvent.click(box);
    const message = await screen.findByText('Not saved: the store is read-only');
    expect(box.getAttribute('aria-describedby')).toBe(message.id);
    expect(onSaved).not.toHaveBeenCalled();
  });
});

describe('SupportButton', () => {
  it('opens the support page and ignores a failing opener', async () => {
    const core = installFakeCore();
    core.fail('shell/opener/open', 'No program could open the address');
    render(<SupportButton />);
    const button = screen.getByRole('button', { name: 'Support Paceloom' });
    expect(button.title).toBe(
      'Paceloom is free. If it helps your training, you can support it (opens https://paceloom.app/support). Hide this button in Settings.',
    );
    fireEvent.click(button);
    await waitFor(() => expect(core.commands()).toEqual(['shell/opener/open']));
    expect(button.querySelector('svg')?.getAttribute('aria-hidden')).toBe('true');
  });
});

// "Report this" on an error banner fills the feedback form in Settings with the error.
import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from '../App';
import { installFakeCore } from '../../testing/fakeCore';

afterEach(() => vi.unstubAllGlobals());

describe('reporting an error', () => {
  it('hands the error text to the feedback form as a bug', async () => {
    installFakeCore().fail('list_activities', 'disk I/O error');
    render(<App />);
    const alert = await screen.findByRole('alert');
    await within(alert).findByText('disk I/O error');
    fireEvent.click(within(alert).getByRole('button', { name: 'Report this' }));
    // Settings' code may still be loading.
    const what = (await screen.findByLabelText('What happened')) as HTMLTextAreaElement;
    expect(what.value).toBe('Paceloom showed this error:\ndisk I/O error\n\nWhat I was doing: ');
    expect((screen.getByRole('radio', { name: /Something doesn't work/ }) as HTMLInputElement).checked).toBe(true);
  });
});

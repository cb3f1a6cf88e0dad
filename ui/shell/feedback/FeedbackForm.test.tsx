import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeCore } from '../../testing/fakeCore';
import { FeedbackForm } from './FeedbackForm';
import type { FeedbackPrefill } from './feedbackMessage';

afterEach(() => vi.unstubAllGlobals());

const status = () => screen.getByRole('status').textContent;
const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;

function start(prefill: FeedbackPrefill | null = null, { versionFails = false } = {}) {
  const core = installFakeCore();
  if (versionFails) core.fail('shell/app/version', 'no version');
  const opened: string[] = [];
  core.answerWith('shell/opener/open', (args) => {
    opened.push(args.url as string);
    return null;
  });
  const view = render(<FeedbackForm prefill={prefill} />);
  return { core, opened, view };
}

async function fillBug(user: ReturnType<typeof userEvent.setup>) {
  await user.type(field('Title'), 'Chart wraps');
  await user.type(field('What happened'), 'It wraps');
}

describe('FeedbackForm', () => {
  it('opens the mail link of the whole report and says where it goes', async () => {
    const user = userEvent.setup();
    const { opened } = start();
    await screen.findByText(/Added automatically: Paceloom 0\.10\.6 on Linux\./);
    await fillBug(user);
    await user.type(field('What you expected (optional)'), 'One row');
    await user.selectOptions(field('Part of Paceloom (optional)'), 'Week');
    await user.click(screen.getByRole('checkbox'));
    await user.click(screen.getByRole('button', { name: 'Send by email…' }));
    await waitFor(() => expect(opened).toHaveLength(1));
    expect(decodeURIComponent(opened[0])).toBe(
      'mailto:feedback@paceloom.app?subject=[Paceloom bug] Chart wraps&body=Kind: Bug\r\nArea: Week\r\n' +
        'Version: 0.10.6 · Linux\r\nContact me: yes\r\n\r\n--- What happened ---\r\nIt wraps\r\n\r\n' +
        '--- What I expected ---\r\nOne row\r\n\r\n' +
        '(A screenshot helps: attach it to this email, cropped to the part that matters.)\r\n',
    );
    expect(status()).toBe(
      'Your email app should open with the report to feedback@paceloom.app. Add a screenshot if it helps, then send it.',
    );
  });

  it('asks for a title and a description first and opens nothing', async () => {
    const user = userEvent.setup();
    const { opened } = start();
    await user.type(field('Title'), 'Only a title');
    await user.click(screen.getByRole('button', { name: 'Send by email…' }));
    expect(status()).toBe('Give it a title and a few words first.');
    await user.click(screen.getByRole('button', { name: 'Copy the report' }));
    expect(status()).toBe('Give it a title and a few words first.');
    expect(opened).toEqual([]);
  });

  it('names the copy button when no mail program opens', async () => {
    const user = userEvent.setup();
    const { core } = start();
    core.answerWith('shell/opener/open', () => {
      throw 'No program could open the address: mailto:…';
    });
    await fillBug(user);
    await user.click(screen.getByRole('button', { name: 'Send by email…' }));
    await waitFor(() =>
      expect(status()).toBe(
        "Couldn't open an email app. Use “Copy the report” and paste it into an email to feedback@paceloom.app.",
      ),
    );
  });

  it('opens no mail link too long for a program to take, and names the copy button', async () => {
    const user = userEvent.setup();
    const { opened } = start();
    await user.type(field('Title'), 'Long log');
    // Pasted, as such a text comes: 40,000 characters that percent-encode to six times as many.
    fireEvent.change(field('What happened'), { target: { value: 'é'.repeat(40_000) } });
    await user.click(screen.getByRole('button', { name: 'Send by email…' }));
    expect(status()).toBe('The report is too long for an email link. Use “Copy the report” and paste it into an email to feedback@paceloom.app.');
    expect(opened).toEqual([]);
  });

  it('copies an idea without the expectation typed as a bug, and reports a failing clipboard', async () => {
    const user = userEvent.setup();
    start();
    await fillBug(user);
    await user.type(field('What you expected (optional)'), 'typed while a bug');
    await user.click(screen.getByRole('radio', { name: 'An idea' }));
    expect(field('The idea').placeholder).toBe('What would you like Paceloom to do, and why?');
    expect(field('Title').placeholder).toBe('Plan pool swims too');
    await user.click(screen.getByRole('button', { name: 'Copy the report' }));
    expect(status()).toBe('Copied. Paste it into an email to feedback@paceloom.app (keep the subject line).');
    const copied = await navigator.clipboard.readText();
    expect(copied).toMatch(/^To: feedback@paceloom.app\nSubject: \[Paceloom idea\] Chart wraps\n\nKind: Idea\n/);
    expect(copied).not.toContain('typed while a bug');

    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValueOnce(new Error('denied'));
    await user.click(screen.getByRole('button', { name: 'Copy the report' }));
    expect(status()).toBe("Couldn't copy to the clipboard.");
  });

  it('takes a new prefill into kind and description and scrolls to the card', async () => {
    const scroll = vi.spyOn(Element.prototype, 'scrollIntoView');
    const { view } = start();
    expect(scroll).not.toHaveBeenCalled();
    view.rerender(<FeedbackForm prefill={{ kind: 'idea', what: 'From the banner' }} />);
    expect(field('The idea').value).toBe('From the banner');
    view.rerender(<FeedbackForm prefill={{ kind: 'bug', what: 'Paceloom showed this error:\nboom\n\nWhat I was doing: ' }} />);
    expect(field('What happened').value).toBe('Paceloom showed this error:\nboom\n\nWhat I was doing: ');
    expect(scroll).toHaveBeenCalledTimes(2);
    expect(scroll).toHaveBeenLastCalledWith({ behavior: 'smooth', block: 'start' });
    scroll.mockRestore();
  });

  it('writes "?" for a version the shell cannot tell', async () => {
    const user = userEvent.setup();
    const { opened } = start(null, { versionFails: true });
    await fillBug(user);
    fireEvent.click(screen.getByRole('button', { name: 'Send by email…' }));
    await waitFor(() => expect(opened).toHaveLength(1));
    expect(decodeURIComponent(opened[0])).toContain('Version: ? · Linux');
    expect(screen.getByText(/Added automatically: Paceloom … on Linux\./)).toBeTruthy();
  });
});

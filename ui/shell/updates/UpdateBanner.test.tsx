import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeCore } from '../../testing/fakeCore';
import type { DownloadEvent, Update } from '../../platform/services';
import { UpdateBanner } from './UpdateBanner';
import { UpdatedBanner } from './UpdatedBanner';

afterEach(() => vi.unstubAllGlobals());

const notes = '## 0.11.0 · 2027-01-05\n- **Pool swims:** plan them too.\n## 0.10.6 · 2026-12-02\n- Installed\n';

/** An update whose install the test drives event by event, then lets finish or fail. */
function scriptedUpdate(body: string | null = notes) {
  let emit: (event: DownloadEvent) => void = () => {};
  let finish: (error?: string) => void = () => {};
  const update: Update = {
    version: '0.11.0',
    currentVersion: '0.10.6',
    ...(body === null ? {} : { body }),
    downloadAndInstall: (onEvent) =>
      new Promise<void>((resolve, reject) => {
        emit = (event) => onEvent?.(event);
        finish = (error) => (error === undefined ? resolve() : reject(error));
      }),
  };
  return { update, emit: (event: DownloadEvent) => act(() => emit(event)), finish: (error?: string) => act(async () => finish(error)) };
}

const link = (name: string) => screen.getByRole('button', { name });
const bannerText = () => document.querySelector('.release-banner')!.textContent;

describe('UpdateBanner', () => {
  it('opens and closes the notes after the running version', () => {
    installFakeCore();
    render(<UpdateBanner update={scriptedUpdate().update} onDismiss={() => {}} />);
    expect(bannerText()).toBe("Paceloom 0.11.0 is available. What's new · Install and restart · Later");
    fireEvent.click(link("What's new"));
    expect(link("Hide what's new").getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByText('Pool swims:').tagName).toBe('STRONG');
    expect(screen.queryByText('Installed')).toBeNull();
    fireEvent.click(link("Hide what's new"));
    expect(document.querySelector('.release-notes')).toBeNull();
  });

  it('offers no notes link without notes, and Later dismisses', () => {
    installFakeCore();
    const onDismiss = vi.fn();
    render(<UpdateBanner update={scriptedUpdate(null).update} onDismiss={onDismiss} />);
    expect(bannerText()).toBe('Paceloom 0.11.0 is available. Install and restart · Later');
    fireEvent.click(link('Later'));
    expect(onDismiss).toHaveBeenCalledOnce();
  });

  it('shows the download from the first Progress event on, then restarts', async () => {
    const core = installFakeCore();
    core.answerWith('shell/process/restart', () => null);
    const install = scriptedUpdate();
    render(<UpdateBanner update={install.update} onDismiss={() => {}} />);
    fireEvent.click(link('Install and restart'));
    install.emit({ event: 'Started', data: { contentLength: 2000 } });
    expect(bannerText()).toContain('Install and restart');
    install.emit({ event: 'Progress', data: { chunkLength: 500 } });
    expect(bannerText()).toBe('Paceloom 0.11.0 is available. Downloading 25 %');
    install.emit({ event: 'Progress', data: { chunkLength: 1500 } });
    expect(bannerText()).toBe('Paceloom 0.11.0 is available. Downloading 100 %');
    await install.finish();
    expect(core.commands()).toContain('shell/process/restart');
  });

  it('shows "Downloading…" throughout when the size is unknown', () => {
    installFakeCore();
    const install = scriptedUpdate();
    render(<UpdateBanner update={install.update} onDismiss={() => {}} />);
    fireEvent.click(link('Install and restart'));
    install.emit({ event: 'Started', data: {} });
    install.emit({ event: 'Progress', data: { chunkLength: 500 } });
    install.emit({ event: 'Progress', data: { chunkLength: 500 } });
    expect(bannerText()).toBe('Paceloom 0.11.0 is available. Downloading…');
  });

  it('puts a failure text before the links again and installs anew from there', async () => {
    const core = installFakeCore();
    const install = scriptedUpdate();
    render(<UpdateBanner update={install.update} onDismiss={() => {}} />);
    link('Install and restart').focus();
    fireEvent.click(link('Install and restart'));
    install.emit({ event: 'Progress', data: { chunkLength: 1 } });
    // The download's progress took the links away, the focused one with them.
    expect(document.activeElement).toBe(document.body);
    await install.finish('The package signature does not verify.');
    expect(document.activeElement).toBe(link('Install and restart'));
    expect(bannerText()).toBe(
      "Paceloom 0.11.0 is available. The package signature does not verify. What's new · Install and restart · Later",
    );
    expect(core.commands()).not.toContain('shell/process/restart');
    fireEvent.click(link('Install and restart'));
    install.emit({ event: 'Progress', data: { chunkLength: 1 } });
    expect(bannerText()).toBe('Paceloom 0.11.0 is available. Downloading…');
  });
});

describe('UpdatedBanner', () => {
  it("says what's new in a polite region and can be dismissed", () => {
    const onDismiss = vi.fn();
    const entries = [{ version: '0.10.6', date: '2026-12-02', items: ['Brighter *button*'] }];
    render(<UpdatedBanner version="0.10.6" entries={entries} onDismiss={onDismiss} />);
    const banner = screen.getByRole('status');
    expect(banner.textContent).toBe("Paceloom updated to 0.10.6. What's new:0.10.6 · 2 Dec 2026Brighter button×");
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(onDismiss).toHaveBeenCalledOnce();
  });
});

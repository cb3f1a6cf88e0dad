import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Settings } from '../../engine/types';
import { installFakeCore } from '../../testing/fakeCore';
import { SettingsView } from './SettingsView';

afterEach(() => vi.unstubAllGlobals());

function renderView(settings: Settings = {}, settingsLoaded = true) {
  const core = installFakeCore({ settings: { ...settings } });
  core.answerWith('reset_all_data', () => null);
  core.answerWith('shell/process/restart', () => null);
  const onSaved = vi.fn();
  const { container } = render(
    <SettingsView
      settings={settings}
      settingsLoaded={settingsLoaded}
      onSaved={onSaved}
      onSync={() => {}}
      syncing={false}
      onImportStrava={() => {}}
      feedbackPrefill={null}
      onRunSetup={() => {}}
    />,
  );
  const titles = () => [...container.querySelectorAll('.settings-grid > .card > .chart-title, .settings-grid > .card > div > .chart-title')].map((title) => title.textContent);
  return { core, onSaved, titles };
}

const button = (name: string) => screen.getByRole('button', { name });

describe('the Settings view', () => {
  it.each([
    [{}, ['Athlete', 'Activities from files', 'Garmin Connect', 'Appearance']],
    [{ garmin_last_sync: '2026-03-02T18:30:00' }, ['Athlete', 'Garmin Connect', 'Activities from files', 'Appearance']],
  ])('puts the card in use first: %o', (settings, order) => {
    const { titles } = renderView(settings);
    expect(titles().slice(0, 4)).toEqual(order);
    expect(titles().at(-1)).toBe('Start over');
  });

  it.each([
    [{}, 'Dark'],
    [{ theme: 'blue' }, 'Dark'],
    [{ theme: 'system' }, 'Follow the system'],
  ])('shows the theme of %o and writes a press', async (settings, active) => {
    const { core, onSaved } = renderView(settings);
    const group = screen.getByRole('group', { name: 'Theme' });
    expect(group.querySelector('[aria-pressed="true"]')?.textContent).toBe(active);
    fireEvent.click(button('Light'));
    await waitFor(() => expect(onSaved).toHaveBeenCalled());
    expect(core.state.settings.theme).toBe('light');
  });

  // With years of data the write and the reload after it take seconds: a press shows at once, and a refused
  // write goes back to the stored value with its message.
  const pressed = {
    theme: () => screen.getByRole('group', { name: 'Theme' }).querySelector('[aria-pressed="true"]')?.textContent,
    strength: () => screen.getByRole('group', { name: 'Strength sessions per week' }).querySelector('[aria-pressed="true"]')?.textContent,
    support: () => (screen.getByLabelText('Show the Support button in the corner') as HTMLInputElement).checked,
    updates: () => (screen.getByLabelText('Check for updates when Paceloom starts') as HTMLInputElement).checked,
  };
  it.each([
    ['theme', () => fireEvent.click(button('Light')), 'Dark', 'Light'],
    ['strength', () => fireEvent.click(button('2')), 'None', '2'],
    ['support', () => fireEvent.click(screen.getByLabelText('Show the Support button in the corner')), false, true],
    ['updates', () => fireEvent.click(screen.getByLabelText('Check for updates when Paceloom starts')), true, false],
  ] as const)('shows the press on the %s at once, and the stored value again when the write is refused', async (which, press, stored, chosen) => {
    const { core, onSaved } = renderView({ gym_per_week: '0', support_button: '0', update_check_on_start: '1' });
    const held = core.hold('set_setting');
    press();
    await held.reached;
    expect(pressed[which]()).toBe(chosen);
    held.release();
    await waitFor(() => expect(onSaved).toHaveBeenCalled());
    expect(pressed[which]()).toBe(chosen);

    core.fail('set_setting', 'disk full');
    press();
    // The support box says it under itself, as "Not saved: disk full".
    await waitFor(() => expect(screen.getByText(/disk full$/)).toBeTruthy());
    expect(pressed[which]()).toBe(stored);
  });

  it('shows no stored-value field until the settings have arrived, and keeps the rest usable', () => {
    renderView({}, false);
    for (const label of ['Max heart rate (bpm)', 'Reference time', 'Reference distance']) expect(screen.queryByLabelText(label)).toBeNull();
    expect(screen.queryByRole('group', { name: 'Theme' })).toBeNull();
    expect(screen.queryByRole('group', { name: 'Strength sessions per week' })).toBeNull();
    expect(screen.queryByLabelText('Check for updates when Paceloom starts')).toBeNull();
    expect(screen.queryByLabelText('Show the Support button in the corner')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save' })).toBeNull();
    expect(screen.getAllByText('Loading your settings…')).toHaveLength(4);
    expect(screen.getByRole('button', { name: 'Start over…' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Check now' })).toBeTruthy();
  });
});

describe('starting over', () => {
  const confirm = () => {
    fireEvent.click(button('Start over…'));
    expect(screen.getByText("This can't be undone.").closest('.banner')?.className).toBe('banner banner-error start-over');
    fireEvent.click(button('Delete everything and start over'));
  };

  it('deletes everything, then restarts the program', async () => {
    const { core, onSaved } = renderView();
    const restart = core.hold('shell/process/restart');
    confirm();
    await restart.reached;
    expect(button('Deleting…')).toHaveProperty('disabled', true);
    expect(button('Cancel')).toHaveProperty('disabled', true);
    restart.release();
    expect(core.commands().slice(-2)).toEqual(['reset_all_data', 'shell/process/restart']);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it('shows a failing reset and lets the user try again, without restarting', async () => {
    const { core } = renderView();
    core.fail('reset_all_data', 'database is locked');
    confirm();
    expect(await screen.findByText('database is locked')).toBeTruthy();
    expect(button('Delete everything and start over')).toHaveProperty('disabled', false);
    expect(core.commands()).not.toContain('shell/process/restart');
  });

  it('reloads the emptied store when the restart fails', async () => {
    const { core, onSaved } = renderView();
    core.fail('shell/process/restart', 'Paceloom could not start again: no such file');
    confirm();
    expect(await screen.findByText('Paceloom could not start again: no such file')).toBeTruthy();
    expect(onSaved).toHaveBeenCalledTimes(1);
  });

  it('can be cancelled', () => {
    renderView();
    fireEvent.click(button('Start over…'));
    fireEvent.click(button('Cancel'));
    expect(screen.queryByText("This can't be undone.")).toBeNull();
  });

  // Each press takes its own button off the page: the focus must not fall back to the document.
  it.each([
    ['Cancel', () => fireEvent.click(button('Cancel'))],
    ['Escape', () => fireEvent.keyDown(button('Cancel'), { key: 'Escape' })],
  ])('keeps the focus on the safe choice as the confirmation opens and closes by %s', (_, close) => {
    const { core } = renderView();
    button('Start over…').focus();
    fireEvent.click(button('Start over…'));
    expect(document.activeElement).toBe(button('Cancel'));
    close();
    expect(screen.queryByText("This can't be undone.")).toBeNull();
    expect(document.activeElement).toBe(button('Start over…'));
    expect(core.calls.map((call) => call.command)).not.toContain('reset_all_data');
  });
});

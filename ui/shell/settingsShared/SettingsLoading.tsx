/** Stands in for the fields of a card whose stored values have not arrived yet. */
export const settingsLoadingText = 'Loading your settings…';

export function SettingsLoading() {
  return <p className="muted small settings-loading">{settingsLoadingText}</p>;
}

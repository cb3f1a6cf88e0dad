// Typing as a person types: one key at a time with a pause after each, so that every intermediate text
// reaches the page's fields and their owners the way it does at a keyboard.
import { click } from './page.mjs';

/** A person's pace at the keyboard. */
export const msPerKey = 100;

/**
 * Clicks the element and types `keys` into it one key at a time; WebDriver's key code points ("\uE003" for
 * Backspace) stand for the keys without a character.
 */
export async function typeKeyByKey(session, element, keys, pauseMs = msPerKey) {
  await click(session, element);
  await typeKeys(session, keys, pauseMs);
}

/** Types `keys` one at a time into whatever has the focus, as a person at the keyboard alone does. */
export async function typeKeys(session, keys, pauseMs = msPerKey) {
  const actions = [...keys].flatMap((value) => [
    { type: 'keyDown', value },
    { type: 'keyUp', value },
    { type: 'pause', duration: pauseMs },
  ]);
  try {
    await session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  } finally {
    await session.command('DELETE', '/actions');
  }
}

export const backspace = '\uE003';
export const end = '\uE010';

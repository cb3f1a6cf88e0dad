/** The command wrappers over the page's bridge to the native core, shared by the root and its flows. */
import { createCommands } from '../engine/commands/commands';
import { invoke } from './ipc';

export const commands = createCommands(invoke);
